/*
 * Reads RTF strings into QTextDocuments, inspects the result, and sends it through the writer and
 * reader again to see that nothing is lost. Two builders supply the main sources, while blockTexts
 * and describe flatten a document into strings that can be compared. Several tests address
 * paragraphs by fixed block number, so adding or removing a paragraph in a builder shifts the
 * numbers they rely on. Font matching and screen resolution take part in the checks, so a
 * QGuiApplication with a primary screen must exist before the tests run.
 */
#include "platform/rtf.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <gtest/gtest.h>

using namespace qm;


namespace {

// The outer brace stays open: whoever appends to this must add the closing one, unless the test
// wants a cut-off document. The tab width is in twips, 1440 to the inch, so 720 is half an inch.
const QString kHead = QStringLiteral("{\\rtf1\\ansi\\deff0\\deftab720");

// An invoice printout as the sales window builds it: the pieces in order,
// two item rows, the default footer.
QString invoicePrintout()
{
    QString d = kHead + rtf::printoutHeader();
    d += "\\deflang1033\\pard\\plain\\f2\\fs20\\cf0\\b ";
    d += "ACME SUPPLY   ";
    // The blank after a control word ends the word and is not text, so these five tabs reach the
    // document with no spaces between them. The three spaces after SUPPLY above are text and do
    // survive.
    d += "West\\tab \\tab \\tab \\tab \\tab INVOICE\\plain\\f2\\fs20\\cf0";
    d += "\\par 12 Main St  ";
    d += "\\par Helena MT, 59601 USA ";
    d += "\\par Phone ~ 406 555-1212   Fax ~ 406 555-1313";
    d += "\\par \\tab \\tab \\tab \\tab \\tab \\tab \\tab Invoice # I-27";
    d += "\\par \\tab \\tab \\tab \\tab \\tab \\tab \\tab Date: 07/03/26";
    d += "\\par";
    // The last \plain\f4 here outlives the paragraph, because \par leaves character formatting
    // alone. The address lines that follow are therefore in font 4 without naming it.
    d += "\\par \\plain\\f2\\fs20\\cf0\\b CUSTOMER: \\plain\\f2\\fs20\\cf0 \\tab \\tab \\tab \\tab "
         "\\plain\\f2\\fs20\\cf0\\b SHIP TO:\\plain\\f4\\fs20\\cf0";
    d += "\\par Caf\\'e9 Rouge                   Caf\\'e9 Rouge             PO# 4411";
    d += "\\par 1 Elm                         1 Elm                   Net 30";
    d += "\\par Butte, MT                     Butte, MT               UPS";
    d += "\\par 59701  USA                    59701  USA              ";
    d += "\\par ";
    d += "\\par " + QString(69, u'_');
    d += "\\par \\plain\\f4\\fs20\\cf0 ITEM        NUMBER      DESCRIPTION         QTY      PRICE     AMOUNT";
    d += "\\par ";
    d += "\\par Widget    W-1       Blue widget \\{\\}     2      10.00      20.00";
    d += "\\par Gadget    G-7       \\u8364? gadget           1   1,234.56   1,234.56";
    d += "\\par";
    d += "\\par                                                         Sub Total   1,254.56";
    d += "\\par                                                             TOTAL   1,254.56";
    // Runs 20 times, for i from 2 to 21, and so makes the empty blocks 21 to 40 between the total
    // and the footer.
    for (int i = 2; i < 22; ++i)
        d += "\\par ";
    d += "\\par \\plain\\f2\\fs20\\cf0 " + QString(79, u'_');
    d += "\\par \\plain\\f3\\fs20\\cf0";
    // \pard\qc comes after \par, so centring starts with this paragraph and leaves the one before
    // it untouched. The raw line end after SUPPLY must not show up in the text.
    d += "\\par \\pard\\qc\\plain\\f2\\fs20\\cf0 Please make checks payable to ACME SUPPLY\r\n";
    d += "\\par Premium is due upon delivery";
    d += "\\par THANK YOU FOR YOUR BUSINESS";
    d += "\\par \\pard\\plain\\f2\\fs20";
    d += "\\par }";
    return d;
}

// Strings compared as std::string print readably when a test fails.
std::string str(const QString& s)
{
    return s.toStdString();
}

// An empty document still has one block, so the result then holds one empty string rather than
// none. A \line break stays inside its block as U+2028 and does not add an entry.
QStringList blockTexts(const QTextDocument& doc)
{
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        out << b.text();
    return out;
}

// Reads the run's own format, not the document's default font, so a run that sets no family gives
// an empty string.
QString family(const QTextCharFormat& f)
{
    const QStringList fams = f.fontFamilies().toStringList();
    return fams.isEmpty() ? QString() : fams.first();
}

// Everything the reader and writer carry, one line per run and paragraph,
// so that two documents compare as texts.
QString describe(const QTextDocument& doc)
{
    QString out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        // Lengths are rounded to whole units, so small differences from converting between twips
        // and pixels do not make two documents unequal.
        out += QStringLiteral("P align=%1 l=%2 r=%3 fi=%4 sb=%5 sa=%6 brk=%7")
                   .arg(int(bf.alignment() & Qt::AlignHorizontal_Mask))
                   .arg(qRound(bf.leftMargin())).arg(qRound(bf.rightMargin()))
                   .arg(qRound(bf.textIndent())).arg(qRound(bf.topMargin()))
                   .arg(qRound(bf.bottomMargin()))
                   .arg(int(bf.pageBreakPolicy()));
        for (const QTextOption::Tab& t : bf.tabPositions())
            out += QStringLiteral(" tab%1@%2").arg(int(t.type)).arg(qRound(t.position));
        if (b.textList())
            out += QStringLiteral(" list=%1").arg(int(b.textList()->format().style()));
        out += u'\n';
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const QTextCharFormat f = fr.charFormat();
            // Weight is reduced to bold or not, with DemiBold as the limit. A run without a
            // foreground prints "auto", which keeps it distinct from one explicitly set to black.
            out += QStringLiteral("  [%1] %2 %3pt b=%4 i=%5 u=%6 s=%7 v=%8 c=%9\n")
                       .arg(fr.text(), family(f))
                       .arg(f.fontPointSize())
                       .arg(f.fontWeight() >= QFont::DemiBold)
                       .arg(f.fontItalic())
                       .arg(f.fontUnderline())
                       .arg(f.fontStrikeOut())
                       .arg(int(f.verticalAlignment()))
                       .arg(f.hasProperty(QTextFormat::ForegroundBrush)
                                ? f.foreground().color().name() : QStringLiteral("auto"));
        }
    }
    return out;
}

// A document using every feature the reader knows.
QString everyFeature()
{
    QString d = kHead;
    d += "{\\fonttbl{\\f0\\fswiss MS Sans Serif;}{\\f1\\froman Times New Roman;}"
         "{\\f2\\fmodern Courier New;}}";
    // The semicolon straight after \colortbl makes entry 0 empty, the automatic colour. Hence \cf1
    // is red and \cf2 is blue.
    d += "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}";
    d += "{\\*\\generator Somebody;}{\\info{\\title Not shown}{\\author Nobody}}";
    d += "{\\stylesheet{\\s0 Normal;}}";
    d += "\\pard\\plain\\f0\\fs20 plain {\\b bold} {\\i italic} {\\ul under\\ulnone line}"
         " {\\strike gone} x{\\super 2} H{\\sub 2}O\\par";
    d += "\\pard\\qc\\f1\\fs28\\cf1 centred red\\par";
    d += "\\pard\\qr\\f2\\fs16\\cf2 right blue\\par";
    // The left indent is twice the size of the negative first-line indent, 720 against 360.
    // ReadsEveryFeature relies on that ratio.
    d += "\\pard\\qj\\li720\\ri360\\fi-360\\sb120\\sa240 justified and indented\\par";
    // The alignment word comes before the \tx it applies to, and a \tx without one is a left tab.
    // That gives left, right, centre and decimal stops in this order.
    d += "\\pard\\tx1440\\tqr\\tx4320\\tqc\\tx5760\\tqdec\\tx7200 a\\tab b\\tab c\\tab 1.5\\par";
    d += "\\pard\\plain\\f0\\fs20 one\\line two\\page ";
    d += "after the break \\'80 \\'a9 \\u937? \\ldblquote q\\rdblquote\\par";
    // The \pntext group holds a ready-made bullet for readers without lists. It has to be skipped,
    // since the \pn group already makes the paragraph a list item and the bullet would otherwise
    // appear twice.
    d += "\\pard{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\'b7}}\\fi-500\\li500 first\\par";
    // There is no \pard here, so the list settings of the previous paragraph still hold and this
    // becomes the second item of the same list.
    d += "{\\pntext\\'b7\\tab}second\\par";
    d += "\\pard{\\*\\pn\\pnlvlbody\\pndec\\pnstart1\\pnindent0}\\fi-500\\li500 numbered\\par";
    d += "\\pard\\plain\\f1\\fs24 {\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt link}} end";
    d += "}";
    return d;
}

} // namespace

// The header closes its own font and colour tables but not the document group. Its colour table
// has no empty first entry, so \cf0 in a printout means explicit black, unlike in everyFeature.
TEST(Rtf, PrintoutHeaderIsExact)
{
    EXPECT_EQ(kHead + rtf::printoutHeader(),
              QStringLiteral("{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}"
                             "{\\f1\\froman\\fcharset2 Symbol;}{\\f2\\fswiss MS Sans Serif;}"
                             "{\\f3\\fswiss Fixedsys;}{\\f4\\fswiss Courier New;}}"
                             "{\\colortbl\\red0\\green0\\blue0;}"));
}

TEST(Rtf, EscapeKeepsRecordTextsLiteral)
{
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {"C:\\path", "C:\\\\path"},
        {"{\\b x}", "\\{\\\\b x\\}"},
        {QStringLiteral("Caf\u00E9 \u00A9 \u20AC"), "Caf\\'e9 \\'a9 \\'80"},
        {QStringLiteral("\u201Cq\u201D"), "\\'93q\\'94"},
        {QStringLiteral("\u03A9\uFFFD"), "\\u937?\\u-3?"},
        {"a\tb", "a\\tab b"},
        {"O`Brien 100%", "O`Brien 100%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rtfEscape(c.in), c.out) << c.in.toStdString();

    // Whatever a record holds comes back as that text, also where a control
    // word or a digit follows.
    const QStringList texts = {
        "\\par}{\\", "x\\'41", QStringLiteral("\u00E91\u03A92\U0001F6003"), "\\u65 z", "{{{", "}}}}",
        "tab\tthen 2", QStringLiteral("\u20AC9.99 \u00BD"), "\\*\\info"};
    for (const QString& t : texts) {
        QTextDocument doc;
        // The escaped text goes where a careless escape would do harm: a stray brace would end the
        // document early, and a lone backslash would start a control word.
        ASSERT_TRUE(rtf::read(kHead + "{\\fonttbl{\\f0 Arial;}}\\f0 " + rtfEscape(t) + "}", &doc));
        EXPECT_EQ(blockTexts(doc).join(u'\n'), t) << t.toStdString();
    }
}

TEST(Rtf, ReadsTheInvoicePrintout)
{
    QTextDocument doc;
    ASSERT_TRUE(rtf::read(invoicePrintout(), &doc));
    const QStringList lines = blockTexts(doc);
    // Blocks 0 to 20 run from the title to TOTAL, 21 to 40 are the blank padding, and 41 to 47 are
    // the rule and footer, 48 in all.
    ASSERT_EQ(lines.size(), 48);
    EXPECT_EQ(str(lines[0]), str("ACME SUPPLY   West\t\t\t\t\tINVOICE"));
    EXPECT_EQ(str(lines[3]), str("Phone ~ 406 555-1212   Fax ~ 406 555-1313"));
    EXPECT_EQ(str(lines[4]), str("\t\t\t\t\t\t\tInvoice # I-27"));
    EXPECT_EQ(str(lines[6]), str(""));
    EXPECT_EQ(str(lines[7]), str("CUSTOMER: \t\t\t\tSHIP TO:"));
    EXPECT_EQ(str(lines[8]), str(QStringLiteral("Caf\u00E9 Rouge                   Caf\u00E9 Rouge             PO# 4411")));
    EXPECT_EQ(str(lines[14]), str("ITEM        NUMBER      DESCRIPTION         QTY      PRICE     AMOUNT"));
    EXPECT_EQ(str(lines[16]), str("Widget    W-1       Blue widget {}     2      10.00      20.00"));
    EXPECT_EQ(str(lines[17]), str(QStringLiteral("Gadget    G-7       \u20AC gadget           1   1,234.56   1,234.56")));
    EXPECT_EQ(str(lines[43]), str("Please make checks payable to ACME SUPPLY"));
    EXPECT_EQ(str(lines[45]), str("THANK YOU FOR YOUR BUSINESS"));
    // The final \par has nothing after it but the closing brace, and still leaves an empty last
    // block.
    EXPECT_EQ(str(lines[47]), str(""));

    // Bold only up to the title; the company block in MS Sans Serif, the item
    // table in a fixed-pitch font; everything at 10 points.
    const QTextBlock first = doc.firstBlock();
    auto it = first.begin();
    // The title, tabs and INVOICE share one format, so they must form a single fragment. The
    // \plain that ends bold comes after the last letter.
    EXPECT_EQ(it.fragment().text(), "ACME SUPPLY   West\t\t\t\t\tINVOICE");
    EXPECT_GE(it.fragment().charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(family(it.fragment().charFormat()), "MS Sans Serif");
    // \fs counts half points, so \fs20 is 10 points.
    EXPECT_EQ(it.fragment().charFormat().fontPointSize(), 10.0);
    EXPECT_EQ(it.fragment().charFormat().foreground().color(), QColor(Qt::black));

    const QTextBlock item = doc.findBlockByNumber(16);
    const QTextCharFormat itemFormat = item.begin().fragment().charFormat();
    EXPECT_EQ(family(itemFormat), "Courier New");
    // The header declares Courier New as \fswiss, so the font table's family word alone cannot
    // tell the reader that this font is fixed-pitch.
    EXPECT_TRUE(itemFormat.font().fixedPitch());
    EXPECT_LT(itemFormat.fontWeight(), QFont::DemiBold);
    // QFontInfo describes the font really matched on this machine. A substitute must be
    // fixed-pitch too, because the item columns are lined up with spaces.
    EXPECT_TRUE(QFontInfo(itemFormat.font()).fixedPitch());

    // Block 42 is the empty paragraph just before \pard\qc, and 46 is the first one after the
    // \pard that ends centring. Together they pin down both edges of the centred range.
    EXPECT_EQ(doc.findBlockByNumber(42).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignLeft);
    for (int n : {43, 44, 45})
        EXPECT_EQ(doc.findBlockByNumber(n).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                  Qt::AlignHCenter) << n;
    EXPECT_EQ(doc.findBlockByNumber(46).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignLeft);
    // \deftab720: a tab stop every half inch
    const qreal dpi = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY());
    // At 96 dots per inch, for example, the expected distance is 48.
    EXPECT_NEAR(doc.defaultTextOption().tabStopDistance(), dpi / 2, 0.01);
}

TEST(Rtf, ReadsEveryFeature)
{
    QTextDocument doc;
    ASSERT_TRUE(rtf::read(everyFeature(), &doc));
    const QStringList lines = blockTexts(doc);
    // Nine \par and one \page separate 11 blocks. The \line inside block 5 does not start a new
    // one.
    ASSERT_EQ(lines.size(), 11) << str(lines.join(u'|'));
    EXPECT_EQ(str(lines[0]), str("plain bold italic underline gone x2 H2O"));
    EXPECT_EQ(str(lines[4]), str("a\tb\tc\t1.5"));
    EXPECT_EQ(str(lines[5]), str(QStringLiteral("one\u2028two")));
    EXPECT_EQ(str(lines[6]), str(QStringLiteral("after the break \u20AC \u00A9 \u03A9 \u201Cq\u201D")));
    EXPECT_EQ(str(lines[7]), str("first"));
    EXPECT_EQ(str(lines[10]), str("link end"));

    const QTextBlock centred = doc.findBlockByNumber(1);
    EXPECT_EQ(centred.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(centred.begin().fragment().charFormat().foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(centred.begin().fragment().charFormat().fontPointSize(), 14.0);
    EXPECT_EQ(family(centred.begin().fragment().charFormat()), "Times New Roman");

    const QTextBlockFormat indented = doc.findBlockByNumber(3).blockFormat();
    EXPECT_EQ(indented.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    EXPECT_GT(indented.leftMargin(), 0);
    EXPECT_LT(indented.textIndent(), 0);
    // Comparing the ratio, 720 to 360 twips, keeps the check independent of screen resolution. The
    // tab positions below are compared the same way, 4320 being three times 1440.
    EXPECT_NEAR(indented.leftMargin(), -2 * indented.textIndent(), 0.01);

    const QList<QTextOption::Tab> tabs = doc.findBlockByNumber(4).blockFormat().tabPositions();
    ASSERT_EQ(tabs.size(), 4);
    EXPECT_EQ(tabs[0].type, QTextOption::LeftTab);
    EXPECT_EQ(tabs[1].type, QTextOption::RightTab);
    EXPECT_EQ(tabs[2].type, QTextOption::CenterTab);
    EXPECT_EQ(tabs[3].type, QTextOption::DelimiterTab);
    EXPECT_NEAR(tabs[1].position, 3 * tabs[0].position, 0.01);

    // The break is stored on the paragraph that follows \page, not on the one that it ends.
    EXPECT_EQ(doc.findBlockByNumber(6).blockFormat().pageBreakPolicy(),
              QTextFormat::PageBreak_AlwaysBefore);
    ASSERT_TRUE(doc.findBlockByNumber(7).textList());
    // Both items must belong to the same QTextList object. Two lists of equal style would look
    // alike but would not be one list.
    EXPECT_EQ(doc.findBlockByNumber(7).textList(), doc.findBlockByNumber(8).textList());
    EXPECT_EQ(doc.findBlockByNumber(7).textList()->format().style(), QTextListFormat::ListDisc);
    ASSERT_TRUE(doc.findBlockByNumber(9).textList());
    EXPECT_EQ(doc.findBlockByNumber(9).textList()->format().style(), QTextListFormat::ListDecimal);
    EXPECT_FALSE(doc.findBlockByNumber(10).textList());
}

// The written text need not equal the source, since the writer may word things its own way. It
// must describe the same document, and writing the reread document must give identical text, so
// repeated saving does not drift.
TEST(Rtf, WrittenDocumentReadsBackTheSame)
{
    const QStringList sources = {everyFeature(), invoicePrintout()};
    for (const QString& src : sources) {
        QTextDocument first;
        ASSERT_TRUE(rtf::read(src, &first));
        const QString written = rtf::write(&first);
        // Characters beyond ASCII have to be written as escapes, so the text keeps its meaning
        // whatever 8-bit encoding it is stored in.
        for (QChar c : written)
            ASSERT_LT(c.unicode(), 0x80) << "written RTF is ASCII";
        QTextDocument second;
        ASSERT_TRUE(rtf::read(written, &second));
        EXPECT_EQ(str(describe(second)), str(describe(first)));
        EXPECT_EQ(str(rtf::write(&second)), str(written));
    }
}

// Builds the document with cursor calls instead of reading it, so the writer meets formats that
// did not come from the reader, including runs with no properties at all.
TEST(Rtf, DocumentEditedInTheWindowSurvivesWriting)
{
    QTextDocument doc;
    doc.setDefaultFont(QFont("MS Sans Serif", 10));
    doc.setIndentWidth(500 / 15.0);
    QTextCursor c(&doc);
    QTextCharFormat f;
    f.setFontFamilies({"Arial"});
    f.setFontPointSize(12);
    f.setFontWeight(QFont::Bold);
    f.setForeground(QColor(0, 0xFF, 0xFF));
    c.insertText(QStringLiteral("Bold cyan \u00E9\u20AC\u4E2D {brace} \\slash"), f);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    // The empty character format keeps bold and cyan from carrying over into the new paragraph.
    c.insertBlock(centred, QTextCharFormat());
    c.insertText("plain default", QTextCharFormat());
    c.insertBlock(QTextBlockFormat());
    QTextListFormat lf;
    lf.setStyle(QTextListFormat::ListDisc);
    c.createList(lf);
    c.insertText("bullet one");
    // A plain insertBlock copies the current block format, list membership included, which makes
    // the next paragraph the second bullet.
    c.insertBlock();
    c.insertText("bullet two");

    QTextDocument back;
    back.setDefaultFont(doc.defaultFont());
    ASSERT_TRUE(rtf::read(rtf::write(&doc), &back));
    EXPECT_EQ(str(blockTexts(back).join(u'\n')), str(blockTexts(doc).join(u'\n')));
    const QTextCharFormat bf = back.firstBlock().begin().fragment().charFormat();
    EXPECT_EQ(family(bf), "Arial");
    EXPECT_EQ(bf.fontPointSize(), 12.0);
    EXPECT_GE(bf.fontWeight(), QFont::Bold);
    EXPECT_EQ(bf.foreground().color(), QColor(0, 0xFF, 0xFF));
    const QTextCharFormat plain = back.findBlockByNumber(1).begin().fragment().charFormat();
    // This run was inserted without a family or size. After the round trip the default font is
    // stated in the run itself, while the colour stays unset instead of turning into black.
    EXPECT_EQ(family(plain), "MS Sans Serif");
    EXPECT_EQ(plain.fontPointSize(), 10.0);
    EXPECT_FALSE(plain.hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_EQ(back.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    ASSERT_TRUE(back.findBlockByNumber(2).textList());
    EXPECT_EQ(back.findBlockByNumber(2).textList(), back.findBlockByNumber(3).textList());
    EXPECT_NEAR(back.indentWidth(), doc.indentWidth(), 0.1);
    // The list's indentation comes back through the document's indent width. A left margin as well
    // would indent the item twice.
    EXPECT_EQ(back.findBlockByNumber(2).blockFormat().leftMargin(), 0);
}

TEST(Rtf, UnicodeAndItsFallbacks)
{
    const struct {
        QString body;
        QString text;
    } cases[] = {
        {"\\u8364?x", QStringLiteral("\u20ACx")},
        {"\\u-3?x", QStringLiteral("\uFFFDx")},
        {"\\uc2\\u937\\'3f\\'3fx", QStringLiteral("\u03A9x")},
        {"\\uc0\\u937 x", QStringLiteral("\u03A9x")},
        {"{\\uc2\\u937??}x", QStringLiteral("\u03A9x")},
        {"\\u937\\'3fx", QStringLiteral("\u03A9x")},       // the fallback is a \'hh
        {"\\u937{}x", QStringLiteral("\u03A9x")},          // a brace ends the fallback
        {"\\u55357?\\u56832?", QStringLiteral("\U0001F600")}, // surrogate halves
        {"\\'93a\\'94\\'85", QStringLiteral("\u201Ca\u201D\u2026")},
        {"a\\~b\\_c\\-d", QStringLiteral("a\u00A0b\u2011cd")},
        {"\\emdash\\endash\\bullet\\lquote\\rquote", QStringLiteral("\u2014\u2013\u2022\u2018\u2019")},
    };
    for (const auto& c : cases) {
        QTextDocument doc;
        // The added blank ends \deftab720 and so does not appear in the expected text. No font
        // table is given, and the reader has to manage without one.
        ASSERT_TRUE(rtf::read(kHead + " " + c.body + "}", &doc));
        EXPECT_EQ(blockTexts(doc).join(u'\n'), c.text) << c.body.toStdString();
    }
}

// An unknown control word vanishes with its number and the blank after it, while an unknown group
// marked \* vanishes with everything nested in it. In the \bin4 case the four characters }}{{ are
// data, so the next brace closes the picture and b is visible text.
TEST(Rtf, SkipsWhatItDoesNotShow)
{
    const struct {
        QString body;
        QString text;
    } cases[] = {
        {"a{\\*\\unknown hidden {nested}}b", "ab"},
        {"a{\\*\\fldinst x}{\\fldrslt b}", "ab"},
        {"{\\info{\\title t}{\\author w}}a", "a"},
        {"{\\stylesheet{\\s1 Heading;}}a", "a"},
        {"{\\pict\\wmetafile8 0123abcdef}a", "a"},
        {"{\\header head}{\\footer foot}a", "a"},
        {"\\madeupword12 a\\another b", "ab"},
        {"{\\listtext\\'b7\\tab}a", "a"},
        {"a\r\nb\nc", "abc"}, // raw line ends mean nothing
        {"\\pard\\plain a\\par b", "a\nb"},
        {"a\\\nb", "a\nb"}, // backslash line end is a paragraph
        {"a{\\v hidden}b", "ab"},
        {"a{\\pict\\bin4 }}{{}b", "ab"}, // binary data may hold braces
    };
    for (const auto& c : cases) {
        QTextDocument doc;
        // The font entry has groups nested before and after its name. Neither their contents nor
        // the name may leak into the text.
        ASSERT_TRUE(rtf::read(kHead + "{\\fonttbl{\\f0\\fnil{\\*\\panose 0000}Arial{\\*\\falt Helv};}}"
                                  + c.body + "}", &doc));
        EXPECT_EQ(blockTexts(doc).join(u'\n'), c.text) << c.body.toStdString();
    }
}

// The RTF header must be recognised before the document is cleared, or a refused input would wipe
// the text already there. A header further on in the string does not count, but white space before
// it does no harm.
TEST(Rtf, NotRtfLeavesTheDocumentAlone)
{
    QTextDocument doc;
    doc.setPlainText("kept");
    for (const QString& bad : {QString(), QStringLiteral("hello"), QStringLiteral("{\\rt"),
                               QStringLiteral("rtf1 {\\rtf1 x}"), QStringLiteral("{\\pard x}")}) {
        EXPECT_FALSE(rtf::read(bad, &doc)) << bad.toStdString();
        EXPECT_EQ(blockTexts(doc).join(u'\n'), "kept");
    }
    EXPECT_TRUE(rtf::isRtf(" \r\n{\\rtf1}"));
    // The bytes are raw code page 1252, not UTF-8: 0xE9 is é and 0x80 is the euro sign. Success
    // replaces the earlier text.
    EXPECT_TRUE(rtf::readBytes(QByteArray("{\\rtf1 caf\xE9 \x80}"), &doc));
    EXPECT_EQ(blockTexts(doc).join(u'\n'), QStringLiteral("caf\u00E9 \u20AC"));
}

// A document cut at any tested point must still be accepted, and its text must be a beginning of
// the full text.
TEST(Rtf, TruncatedDocumentsShowWhatWasRead)
{
    const QString full = invoicePrintout();
    QTextDocument whole;
    ASSERT_TRUE(rtf::read(full, &whole));
    const QString wholeText = blockTexts(whole).join(u'\n');
    // Paragraph separators differ only in what the tail shows, so compare
    // text with the last character dropped (a cut \uN gives another char).
    for (qsizetype n = kHead.size(); n <= full.size(); n += (n < 700 ? 1 : 5)) {
        QTextDocument doc;
        ASSERT_TRUE(rtf::read(full.left(n), &doc)) << n;
        QString text = blockTexts(doc).join(u'\n');
        text.chop(1);
        ASSERT_TRUE(wholeText.startsWith(text)) << n << ": " << text.toStdString();
    }
}

TEST(Rtf, GarbageNeverCrashes)
{
    // Covers nesting deep enough to exhaust the stack of a reader that recurses for each brace,
    // surplus closing braces, numbers too large for an int, bad hex digits and unclosed tables.
    // The entry with a NUL uses QStringLiteral because conversion from a char pointer would stop
    // there.
    QStringList inputs = {
        "{\\rtf1" + QString(100000, u'{') + "deep",
        "{\\rtf1 a}}}}}}}b",
        "{\\rtf1 \\u-99999999999999 \\fs99999999999 \\fs-5 \\li-99999999 \\f-3 \\cf999 x",
        "{\\rtf1 \\'zz\\'4",
        "{\\rtf1 \\",
        "{\\rtf1 {\\fonttbl{\\f0 never closed",
        "{\\rtf1 {\\colortbl\\red999\\green-4;;;\\blue12",
        "{\\rtf1 " + QString(5000, u'\\') + "}",
        QStringLiteral("{\\rtf1 a\u0000b\\u0 \\uc99999\\u65 ABC}"),
        "{\\rtf1 {\\*\\pn\\pnlvlblt{\\pntxtb x}}\\pard\\fi-999999 y\\par}",
        "{\\rtf1 \\" + QString(100, u'a') + "123456789012345678901234 x}",
    };
    // The fixed seed gives the same 200 inputs on every run, so a failure can be repeated.
    QRandomGenerator rng(1234);
    const QString alphabet = QStringLiteral("{}\\'*abcdefgprtuxs0123456789- ;\r\n\u00E9");
    for (int i = 0; i < 200; ++i) {
        // Each input starts with the header so that it gets past the check that refuses other
        // text. Between 0 and 399 random characters follow.
        QString s = "{\\rtf1";
        const int len = int(rng.bounded(400));
        for (int k = 0; k < len; ++k)
            s += alphabet.at(int(rng.bounded(int(alphabet.size()))));
        inputs << s;
    }
    for (const QString& in : inputs) {
        QTextDocument doc;
        EXPECT_TRUE(rtf::read(in, &doc));
        QTextDocument again;
        EXPECT_TRUE(rtf::read(rtf::write(&doc), &again));
        // More than surviving is asked: whatever text was made of the damaged input must come
        // through writing and reading unchanged.
        EXPECT_EQ(blockTexts(again).join(u'\n'), blockTexts(doc).join(u'\n'));
    }
}

// KeptRtf returns the loaded source word for word while the document is unedited, and RTF written
// from the document afterwards. The edits here go straight to the document, so the holder has to
// notice them without being told.
TEST(Rtf, KeptTextIsSavedUnchangedUntilEdited)
{
    QTextDocument doc;
    rtf::KeptRtf kept(&doc);
    const QString original = invoicePrintout();
    ASSERT_TRUE(kept.load(original));
    EXPECT_TRUE(kept.isUnedited());
    EXPECT_EQ(kept.rtf(), original);

    // A refused load must leave the earlier source in place, still counted as unedited.
    EXPECT_FALSE(kept.load("not rtf"));
    EXPECT_EQ(kept.rtf(), original);

    // A format change alone counts as an edit.
    QTextCursor c(&doc);
    c.select(QTextCursor::BlockUnderCursor);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    c.mergeCharFormat(italic);
    EXPECT_FALSE(kept.isUnedited());
    QTextDocument back;
    ASSERT_TRUE(rtf::read(kept.rtf(), &back));
    EXPECT_TRUE(back.firstBlock().begin().fragment().charFormat().fontItalic());

    ASSERT_TRUE(kept.load(original));
    QTextCursor(&doc).insertText("typed ");
    // The written form differs from the invoice source, so inequality shows that the stored text
    // is no longer returned.
    EXPECT_NE(kept.rtf(), original);
    EXPECT_TRUE(kept.rtf().contains("typed "));

    ASSERT_TRUE(kept.load(original));
    // Drops the stored source without any edit, after which the RTF has to come from the document.
    kept.forget();
    EXPECT_NE(kept.rtf(), original);
}

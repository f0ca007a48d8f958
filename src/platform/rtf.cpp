/*
 * Turns RTF text into a QTextDocument and a QTextDocument back into RTF. Reading walks the source
 * once with a stack of groups, collects the current paragraph's text as runs and puts it into the
 * document when the paragraph ends, since its format is known only then. Writing produces the body
 * first, which fills the font and colour tables, and then sets the header before it. KeptRtf sits
 * on top of both: it hands back the very text it loaded until the document changes, and a freshly
 * written one after that. Lengths are twips in RTF and layout pixels in the document, converted at
 * one shared resolution.
 */
#include "platform/rtf.h"

#include "platform/textfile.h"

#include <QColor>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QList>
#include <QScreen>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QTextOption>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace qm {

namespace rtf {

namespace {

// Layout units of a document without a paint device are pixels at the
// screen's logical resolution, as Qt's text layout assumes.
qreal layoutDpi()
{
    // With this attribute set the resolution is fixed, so the screen must not be asked.
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        return 96;
    // A screen can be asked for only under a QGuiApplication; a console program or one without an
    // application object falls through to 96.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            return qRound(screen->logicalDotsPerInchY());
    }
    return 96;
}

// A twip is 1/1440 inch, so at 96 dpi 720 twips become 720 * 96 / 1440 = 48 px, and pxToTwips
// turns 48 px back into 720. Both must use the same layoutDpi or margins would drift at each load
// and save.
qreal twipsToPx(int twips) { return twips * layoutDpi() / 1440.0; }
int pxToTwips(qreal px) { return qRound(px * 1440.0 / layoutDpi()); }

enum class FontKind { Nil, Roman, Swiss, Modern, Script, Decor, Tech };

// Compares the whole name, trimmed and in small letters; a name with anything added to it does not
// match and then depends on the \fmodern kind of its table entry.
bool isMonospaceName(const QString& name)
{
    static const QStringList names = {"courier new", "courier", "fixedsys", "lucida console",
                                      "consolas", "terminal", "lucida sans typewriter",
                                      "liberation mono", "dejavu sans mono", "monospace"};
    return names.contains(name.trimmed().toLower());
}

bool isSerifName(const QString& name)
{
    const QString n = name.toLower();
    // "serif" is also found in names such as Microsoft Sans Serif, so a name holding "sans" is
    // ruled out whatever else matched.
    return (n.contains(u"times") || n.contains(u"serif") || n.contains(u"georgia")
            || n.contains(u"garamond") || n.contains(u"roman"))
        && !n.contains(u"sans");
}

struct FontEntry {
    QString name;
    FontKind kind = FontKind::Nil;
    int charset = 0;
};

// Font names the old printouts use are mostly missing on this system; the
// families after the first are the fallbacks, chosen so fixed-width columns
// stay fixed-width.
QStringList familiesFor(const FontEntry& f)
{
    // The document's own name stays first, so it wins wherever it is installed.
    QStringList fams{f.name};
    if (isMonospaceName(f.name) || f.kind == FontKind::Modern)
        fams << "Courier New" << "Liberation Mono" << "DejaVu Sans Mono" << "monospace";
    else if (f.kind == FontKind::Roman || isSerifName(f.name))
        fams << "Times New Roman" << "Liberation Serif" << "DejaVu Serif" << "serif";
    else
        fams << "Arial" << "Liberation Sans" << "DejaVu Sans" << "sans-serif";
    // The name itself may be one of the fallbacks, as with "Arial", and would then stand twice.
    fams.removeDuplicates();
    return fams;
}

// The character format in force, with the defaults \plain goes back to; 24 half points are 12 pt.
// The comparison lets emitChar join characters of equal format into one run, so a new field takes
// part in it by itself.
struct CharState {
    int font = -1; // -1: the default font
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int color = -1; // index into the colour table; -1 automatic
    int vertical = 0; // -1 sub, 1 super
    bool hidden = false;
    bool operator==(const CharState&) const = default;
};

// The paragraph format in force, with the defaults \pard goes back to. Indents and spacing are
// kept in twips and converted in blockFormat, while tabs hold pixel positions already.
struct ParaState {
    Qt::Alignment align = Qt::AlignLeft;
    int li = 0, ri = 0, fi = 0, sb = 0, sa = 0;
    QList<QTextOption::Tab> tabs;
    QTextOption::TabType pendingTabType = QTextOption::LeftTab;
    QTextListFormat::Style list = QTextListFormat::ListStyleUndefined;
};

// Where the characters of a group go. A nested group inherits the value, so everything inside a
// skipped group is skipped too.
enum class Dest { Text, Skip, FontTable, ColorTable, Pn };

// The state one brace level holds. openGroup copies the enclosing one and closeGroup throws the
// copy away, which is how formatting set inside braces ends with them.
struct Group {
    CharState ch;
    ParaState para;
    Dest dest = Dest::Text;
    int uc = 1;
    bool starred = false;  // "\*" seen: an unknown word makes it skipped
    bool sawWord = false;  // the first control word of the group is behind us
    QTextListFormat::Style pnStyle = QTextListFormat::ListStyleUndefined;
};

struct Run {
    QString text;
    CharState ch;
};

// Groups whose content is not body text, tested by the word without its backslash and with letter
// case counting. "pntext" and "listtext" are here because they spell out the bullet or number,
// which the document's own list draws; shown as text it would appear twice.
bool isSkippedDestination(const QString& w)
{
    static const QSet<QString> words = {
        "stylesheet", "info", "pict", "header", "headerl", "headerr", "headerf", "footer",
        "footerl", "footerr", "footerf", "footnote", "listtable", "listoverridetable",
        "rsidtbl", "revtbl", "filetbl", "objdata", "themedata", "colorschememapping",
        "latentstyles", "datastore", "xmlnstbl", "pntext", "listtext", "nonshppict",
        "bkmkstart", "bkmkend", "fldinst", "comment", "author", "operator", "title",
        "subject", "keywords", "doccomm", "company", "generator", "template", "xe", "tc",
        "txe", "atnid", "atnauthor", "annotation", "private", "userprops", "mmathPr",
        "pgdsctbl", "protusertbl", "wgrffmtfilter", "ftnsep", "ftnsepc", "ftncn",
        "aftnsep", "aftnsepc", "aftncn", "docvar", "blipuid", "shpinst", "sp", "sn", "sv",
        "panose", "falt", "objclass", "objname"};
    return words.contains(w);
}

class Reader {
public:
    // Only a reference to the source is held, so the string must outlive the reader.
    Reader(const QString& src, QTextDocument* doc) : s_(src), doc_(doc), cursor_(doc) {}

    // Replaces the document's content. Undo is off while loading, which also empties the undo
    // history, and is set back to what it was at the end.
    void run()
    {
        const bool undo = doc_->isUndoRedoEnabled();
        doc_->setUndoRedoEnabled(false);
        doc_->clear();
        // The cursor is made anew after clear() so that it starts in the one empty block left.
        cursor_ = QTextCursor(doc_);
        cursor_.beginEditBlock();
        parse();
        // The text after the last \par has no word to end it. A source that closes right after
        // \par therefore gets an empty last paragraph.
        endParagraph();
        cursor_.endEditBlock();
        QTextOption opt = doc_->defaultTextOption();
        // Set after parsing, because \deftab is known only then; without one the 720 twips default
        // gives 48 px at 96 dpi.
        opt.setTabStopDistance(twipsToPx(deftab_));
        doc_->setDefaultTextOption(opt);
        doc_->setUndoRedoEnabled(undo);
    }

private:
    // Each open group holds a full copy of the formatting, so the depth is bounded to bound the
    // memory used.
    static constexpr int kMaxDepth = 2000;

    const QString& s_;
    QTextDocument* doc_;
    QTextCursor cursor_;
    qsizetype pos_ = 0;

    std::vector<Group> stack_;
    int overflow_ = 0; // groups opened beyond kMaxDepth, skipped whole
    Group lastGroup_;  // the outermost group as it closed
    int pendingSkip_ = 0; // fallback characters after \uN still to drop

    QHash<int, FontEntry> fonts_;
    int deff_ = 0;
    int deftab_ = 720;
    QList<QColor> colors_;

    // font table entry in progress
    int curFontNum_ = 0;
    FontEntry curFont_;
    QString curFontName_;
    // colour table entry in progress
    int red_ = -1, green_ = -1, blue_ = -1;

    // Text of the paragraph being read. It waits here until endParagraph, which knows the
    // paragraph's format.
    std::vector<Run> runs_;
    bool firstParagraph_ = true;
    bool pendingPageBreak_ = false;
    QTextList* list_ = nullptr;
    QTextListFormat::Style listStyle_ = QTextListFormat::ListStyleUndefined;
    // The indent width belongs to the whole document, so the first hanging list paragraph sets it
    // and later ones leave it alone.
    bool indentSet_ = false;

    Group& top() { return stack_.back(); }
    // The stack must not be empty when overflow_ is zero; parse, controlSymbol and handleWord test
    // for that before they get here.
    bool skipping() const { return overflow_ > 0 || stack_.back().dest == Dest::Skip; }

    // Reads up to the brace that closes the outermost group and ignores what follows it. Each
    // branch moves pos_ on by at least one character, so the loop ends for any input.
    void parse()
    {
        while (pos_ < s_.size()) {
            const QChar c = s_.at(pos_);
            if (c == u'{') {
                ++pos_;
                openGroup();
            } else if (c == u'}') {
                ++pos_;
                // A closing brace with no group open also ends the reading.
                if (closeGroup())
                    return;
            } else if (stack_.empty()) {
                ++pos_; // white space before the document
            } else if (c == u'\\') {
                ++pos_;
                controlWord();
            } else if (c == u'\r' || c == u'\n' || c == QChar(0)) {
                // Line ends in the source are only layout of the file; a paragraph ends by \par or
                // by a backslash before the line end.
                ++pos_;
            } else if (c == u'\t') {
                ++pos_;
                text(QChar(u'\t'));
            } else {
                ++pos_;
                text(c);
            }
        }
    }

    void openGroup()
    {
        pendingSkip_ = 0;
        if (overflow_ > 0 || stack_.size() >= size_t(kMaxDepth)) {
            // Groups too deep are only counted, so that each closing brace still pairs with its
            // own opening one and the groups below come back intact.
            ++overflow_;
            return;
        }
        Group g = stack_.empty() ? Group{} : stack_.back();
        // Formatting and destination are inherited, but these marks belong to one group: a star or
        // a list style of the outer group must not act on the inner one.
        g.starred = false;
        g.sawWord = false;
        g.pnStyle = QTextListFormat::ListStyleUndefined;
        stack_.push_back(g);
    }

    // True when the document's outermost group has closed.
    bool closeGroup()
    {
        pendingSkip_ = 0;
        if (overflow_ > 0) {
            --overflow_;
            return false;
        }
        if (stack_.empty())
            return true;
        const Group closed = stack_.back();
        stack_.pop_back();
        // Saves a name that had no semicolon before the brace; after a semicolon the name is empty
        // and this only resets the entry.
        if (closed.dest == Dest::FontTable)
            commitFont();
        if (stack_.empty()) {
            // endParagraph runs once more after the stack is empty and takes the last paragraph's
            // format from here.
            lastGroup_ = closed;
            return true;
        }
        // The list style passes to the group around \pn, where it lasts until \pard or that
        // group's end. Groups nested inside \pn inherit Dest::Pn and close into it, so they fail
        // the second test and cannot set a style themselves. A \pn without a known style counts as
        // bullets.
        if (closed.dest == Dest::Pn && top().dest == Dest::Text)
            top().para.list = closed.pnStyle == QTextListFormat::ListStyleUndefined
                ? QTextListFormat::ListDisc
                : closed.pnStyle;
        return false;
    }

    // Every character to be shown passes here, whether plain, escaped or made from a word such as
    // \emdash, so the fallback count and the destination apply to all alike.
    void text(QChar c)
    {
        if (skipping())
            return;
        if (pendingSkip_ > 0) {
            --pendingSkip_;
            return;
        }
        Group& g = top();
        switch (g.dest) {
        case Dest::FontTable:
            if (c == u';')
                commitFont();
            else
                curFontName_.append(c);
            return;
        case Dest::ColorTable:
            if (c == u';') {
                // An entry with no component is the automatic colour, kept as an invalid QColor so
                // that the indexes of later entries stay right. With only \red255 given, the
                // missing parts are clamped from -1 to 0, which makes 255, 0, 0.
                if (red_ < 0 && green_ < 0 && blue_ < 0)
                    colors_.append(QColor());
                else
                    colors_.append(QColor(std::clamp(red_, 0, 255), std::clamp(green_, 0, 255),
                                          std::clamp(blue_, 0, 255)));
                // Back to "not given", or the next entry would take over the components of this
                // one.
                red_ = green_ = blue_ = -1;
            }
            return;
        case Dest::Text:
            emitChar(c);
            return;
        default:
            return;
        }
    }

    void emitChar(QChar c)
    {
        const CharState& ch = top().ch;
        if (ch.hidden || (c.unicode() < 0x20 && c != u'\t'))
            return;
        // A new run starts only when the format differs from the last one, so a word of equal
        // format stays one piece.
        if (runs_.empty() || !(runs_.back().ch == ch))
            runs_.push_back(Run{QString(), ch});
        runs_.back().text.append(c);
    }

    // Stores the entry under the number last given by \f; a number used twice keeps the later
    // font. An empty name stores nothing, but the entry is reset in either case so that its kind
    // does not pass to the next font.
    void commitFont()
    {
        const QString name = curFontName_.trimmed();
        if (!name.isEmpty()) {
            curFont_.name = name;
            fonts_.insert(curFontNum_, curFont_);
        }
        curFontName_.clear();
        curFont_ = FontEntry{};
    }

    // Called with pos_ just after the backslash; leaves it after the word, its number and the one
    // space that may end them.
    void controlWord()
    {
        if (pos_ >= s_.size())
            return;
        const QChar c = s_.at(pos_);
        if (!isAsciiLetter(c)) {
            ++pos_;
            controlSymbol(c);
            return;
        }
        const qsizetype start = pos_;
        while (pos_ < s_.size() && isAsciiLetter(s_.at(pos_)))
            ++pos_;
        // The whole word has been stepped over, but no more than 32 letters of it are kept.
        const QString word = s_.mid(start, std::min<qsizetype>(pos_ - start, 32));
        bool hasParam = false;
        qint64 param = 0;
        bool negative = false;
        // A minus belongs to the word only when a digit follows. "\fi-360" gives "fi" with -360,
        // while in "\b-" the minus stays as text.
        if (pos_ < s_.size() && s_.at(pos_) == u'-' && pos_ + 1 < s_.size()
            && s_.at(pos_ + 1).isDigit()) {
            negative = true;
            ++pos_;
        }
        int digits = 0;
        while (pos_ < s_.size() && s_.at(pos_).unicode() >= u'0' && s_.at(pos_).unicode() <= u'9') {
            // Ten digits fit in 64 bits with room to spare; further ones are stepped over without
            // being added, so a long number cannot overflow.
            if (digits < 10)
                param = param * 10 + (s_.at(pos_).unicode() - u'0');
            ++digits;
            ++pos_;
            hasParam = true;
        }
        // One space is the word's own end mark and is swallowed; a second one is text.
        if (pos_ < s_.size() && s_.at(pos_) == u' ')
            ++pos_;
        // The range is the same on both sides, so the number with its sign turned still fits an
        // int.
        param = std::clamp<qint64>(negative ? -param : param, -2147483647, 2147483647);
        handleWord(word, hasParam, int(param));
    }

    // Control words are made of ASCII letters alone; QChar::isLetter would also take an accented
    // letter that is the first of the text behind a word.
    static bool isAsciiLetter(QChar c)
    {
        const char16_t u = c.unicode();
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
    }

    static int hexValue(QChar c)
    {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            return u - u'0';
        if (u >= u'a' && u <= u'f')
            return u - u'a' + 10;
        if (u >= u'A' && u <= u'F')
            return u - u'A' + 10;
        return -1;
    }

    // Handles a backslash followed by anything but a letter; pos_ already stands behind c.
    void controlSymbol(QChar c)
    {
        if (stack_.empty())
            return;
        switch (c.unicode()) {
        case u'\\':
        case u'{':
        case u'}':
            text(c);
            return;
        case u'\'': {
            if (pos_ + 1 < s_.size()) {
                const int hi = hexValue(s_.at(pos_));
                const int lo = hexValue(s_.at(pos_ + 1));
                if (hi >= 0 && lo >= 0) {
                    pos_ += 2;
                    text(files::cp1252Char(static_cast<unsigned char>(hi * 16 + lo)));
                    return;
                }
            }
            return; // a broken escape is dropped
        }
        case u'*':
            // Nothing is decided yet: handleWord looks at the mark when the group's first word
            // arrives.
            top().starred = true;
            return;
        case u'~':
            text(QChar(0x00A0));
            return;
        case u'_':
            text(QChar(0x2011));
            return;
        case u'\r':
        case u'\n':
            // A backslash before a line end means \par. Of a CR LF pair the LF is left over, and
            // parse steps over it.
            handleWord(QStringLiteral("par"), false, 0);
            return;
        default:
            // \- (optional hyphen), \| and \: are index marks: nothing to show
            if (pendingSkip_ > 0)
                --pendingSkip_;
            return;
        }
    }

    // The order of the tests matters: raw data first, then skipped groups, Unicode, fallback
    // words, destinations, table words and at last formatting. A word moved up would act in groups
    // where it means something else.
    void handleWord(const QString& w, bool hasParam, int n)
    {
        // Tested before everything else, since the data may hold braces that would upset the group
        // count even in a skipped or too deep group.
        if (w == u"bin") {
            // raw bytes follow: step over them, whatever braces they hold
            if (hasParam && n > 0)
                pos_ += std::min<qsizetype>(n, s_.size() - pos_);
            return;
        }
        if (stack_.empty() || overflow_ > 0)
            return;
        Group& g = top();
        // A star makes a group skippable only through its first word, so the mark is set before
        // any return that follows.
        const bool first = !g.sawWord;
        g.sawWord = true;
        if (g.dest == Dest::Skip)
            return;

        if (w == u"u") {
            if (g.dest == Dest::Text || g.dest == Dest::FontTable) {
                pendingSkip_ = 0;
                // N is written as a signed 16-bit number, so values from 0x8000 up come as
                // negative ones: -4064 & 0xFFFF is 0xF020.
                text(QChar(char16_t(n & 0xFFFF)));
                pendingSkip_ = std::max(0, g.uc);
            }
            return;
        }
        if (pendingSkip_ > 0) {
            --pendingSkip_;
            return;
        }

        // Destinations
        if (w == u"fonttbl") { g.dest = Dest::FontTable; return; }
        if (w == u"colortbl") { g.dest = Dest::ColorTable; return; }
        // Must stand before the test for the star, because the group is usually written "{\*\pn"
        // and would be skipped as unknown.
        if (w == u"pn" && first) { g.dest = Dest::Pn; return; }
        if (g.starred && first) { g.dest = Dest::Skip; return; }
        if (isSkippedDestination(w)) { g.dest = Dest::Skip; return; }

        // Inside the tables words have meanings of their own: \f gives the number of an entry
        // here, but chooses a font in the text.
        if (g.dest == Dest::FontTable) {
            fontTableWord(w, hasParam, n);
            return;
        }
        if (g.dest == Dest::ColorTable) {
            if (w == u"red") red_ = n;
            else if (w == u"green") green_ = n;
            else if (w == u"blue") blue_ = n;
            return;
        }
        if (g.dest == Dest::Pn) {
            if (w == u"pnlvlblt") g.pnStyle = QTextListFormat::ListDisc;
            else if (w == u"pndec") g.pnStyle = QTextListFormat::ListDecimal;
            else if (w == u"pnlcltr") g.pnStyle = QTextListFormat::ListLowerAlpha;
            else if (w == u"pnucltr") g.pnStyle = QTextListFormat::ListUpperAlpha;
            else if (w == u"pnlcrm") g.pnStyle = QTextListFormat::ListLowerRoman;
            else if (w == u"pnucrm") g.pnStyle = QTextListFormat::ListUpperRoman;
            return;
        }

        CharState& ch = g.ch;
        ParaState& para = g.para;
        // A switch without a number is on, as is one with a number other than zero: \b and \b1
        // turn bold on, \b0 turns it off.
        const bool on = !hasParam || n != 0;

        // Document
        if (w == u"deff") { deff_ = n; return; }
        // 31680 twips are 22 inches, the same limit clampTwips sets; zero or less leaves the value
        // as it was.
        if (w == u"deftab") { if (n > 0) deftab_ = std::min(n, 31680); return; }
        // Kept per group, so the count goes back to the outer one when the group closes.
        if (w == u"uc") { g.uc = std::clamp(n, 0, 10); return; }

        // Paragraph breaks and symbols
        if (w == u"par" || w == u"sect" || w == u"row") { endParagraph(); return; }
        // The mark is set after endParagraph, which clears it; it is the paragraph that follows
        // that starts the new page.
        if (w == u"page") { endParagraph(); pendingPageBreak_ = true; return; }
        // A line separator breaks the line within the same paragraph, so indents and list
        // membership carry on.
        if (w == u"line") { text(QChar::LineSeparator); return; }
        if (w == u"tab" || w == u"cell") { text(QChar(u'\t')); return; }
        if (w == u"emdash") { text(QChar(0x2014)); return; }
        if (w == u"endash") { text(QChar(0x2013)); return; }
        if (w == u"bullet") { text(QChar(0x2022)); return; }
        if (w == u"lquote") { text(QChar(0x2018)); return; }
        if (w == u"rquote") { text(QChar(0x2019)); return; }
        if (w == u"ldblquote") { text(QChar(0x201C)); return; }
        if (w == u"rdblquote") { text(QChar(0x201D)); return; }
        if (w == u"emspace" || w == u"enspace" || w == u"qmspace") { text(QChar(u' ')); return; }

        // Character formatting
        if (w == u"plain") { ch = CharState{}; return; }
        if (w == u"b") { ch.bold = on; return; }
        if (w == u"i") { ch.italic = on; return; }
        if (w == u"ul" || w == u"uld" || w == u"uldb" || w == u"ulw" || w == u"uldash"
            || w == u"ulth" || w == u"ulwave") { ch.underline = on; return; }
        if (w == u"ulnone") { ch.underline = false; return; }
        if (w == u"strike") { ch.strike = on; return; }
        if (w == u"f") { ch.font = n; return; }
        // A size of zero is ignored; the largest, 3276 half points, is 1638 pt.
        if (w == u"fs") { if (n > 0) ch.halfPoints = std::min(n, 3276); return; }
        if (w == u"cf") { ch.color = std::max(0, n); return; }
        if (w == u"super") { ch.vertical = 1; return; }
        if (w == u"sub") { ch.vertical = -1; return; }
        if (w == u"nosupersub") { ch.vertical = 0; return; }
        if (w == u"v") { ch.hidden = on; return; }

        // Paragraph formatting
        if (w == u"pard") { para = ParaState{}; return; }
        if (w == u"ql") { para.align = Qt::AlignLeft; return; }
        if (w == u"qc") { para.align = Qt::AlignHCenter; return; }
        if (w == u"qr") { para.align = Qt::AlignRight; return; }
        if (w == u"qj") { para.align = Qt::AlignJustify; return; }
        if (w == u"li") { para.li = clampTwips(n); return; }
        if (w == u"ri") { para.ri = clampTwips(n); return; }
        if (w == u"fi") { para.fi = clampTwips(n); return; }
        if (w == u"sb") { para.sb = std::max(0, clampTwips(n)); return; }
        if (w == u"sa") { para.sa = std::max(0, clampTwips(n)); return; }
        // The three kinds are said before the position and hold for the next \tx only:
        // "\tqr\tx2880" is a right tab at 192 px at 96 dpi, and a \tx after it is a left tab
        // again.
        if (w == u"tqr") { para.pendingTabType = QTextOption::RightTab; return; }
        if (w == u"tqc") { para.pendingTabType = QTextOption::CenterTab; return; }
        if (w == u"tqdec") { para.pendingTabType = QTextOption::DelimiterTab; return; }
        if (w == u"tx" || w == u"tb") {
            // Negative positions are ignored, and so are tabs after the 64th, since the list is
            // copied with every group opened.
            if (n >= 0 && para.tabs.size() < 64) {
                QTextOption::Tab tab(twipsToPx(clampTwips(n)), para.pendingTabType,
                                     para.pendingTabType == QTextOption::DelimiterTab
                                         ? QChar(u'.') : QChar());
                para.tabs.append(tab);
            }
            para.pendingTabType = QTextOption::LeftTab;
            return;
        }
        // The list table that tells the style is skipped, so every paragraph that refers to it
        // becomes a bulleted one.
        if (w == u"ls") { if (n > 0) para.list = QTextListFormat::ListDisc; return; }
        // Everything else (\deflang, \ansi, \rtf, \viewkind ...) changes
        // nothing we show.
    }

    static int clampTwips(int n) { return std::clamp(n, -31680, 31680); }

    void fontTableWord(const QString& w, bool, int n)
    {
        // A new number starts the next entry, so a name still waiting without its semicolon is
        // stored first, under the old number.
        if (w == u"f") {
            if (!curFontName_.trimmed().isEmpty())
                commitFont();
            curFontNum_ = n;
        } else if (w == u"fnil") curFont_.kind = FontKind::Nil;
        else if (w == u"froman") curFont_.kind = FontKind::Roman;
        else if (w == u"fswiss") curFont_.kind = FontKind::Swiss;
        else if (w == u"fmodern") curFont_.kind = FontKind::Modern;
        else if (w == u"fscript") curFont_.kind = FontKind::Script;
        else if (w == u"fdecor") curFont_.kind = FontKind::Decor;
        else if (w == u"ftech") curFont_.kind = FontKind::Tech;
        else if (w == u"fcharset") curFont_.charset = n;
    }

    // Turns a run's state into Qt's format. It is called when the paragraph ends, not when the
    // characters are read, and looks up the tables as they stand then.
    QTextCharFormat charFormat(const CharState& ch) const
    {
        QTextCharFormat f;
        const int index = ch.font < 0 ? deff_ : ch.font;
        auto it = fonts_.constFind(index);
        // A number missing from the table falls back to the default font; when that is missing
        // too, no family is set and the document's own font shows.
        if (it == fonts_.cend())
            it = fonts_.constFind(deff_);
        if (it != fonts_.cend()) {
            f.setFontFamilies(familiesFor(*it));
            // The writer's fontIndex reads these two marks again to write \fmodern, so a
            // fixed-width font of unknown name keeps its kind through a save.
            if (isMonospaceName(it->name) || it->kind == FontKind::Modern) {
                f.setFontFixedPitch(true);
                f.setFontStyleHint(QFont::TypeWriter);
            }
        }
        f.setFontPointSize(ch.halfPoints / 2.0);
        f.setFontWeight(ch.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(ch.italic);
        f.setFontUnderline(ch.underline);
        f.setFontStrikeOut(ch.strike);
        if (ch.vertical > 0)
            f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        else if (ch.vertical < 0)
            f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        // An index outside the table or an automatic entry sets no foreground, which colorIndex
        // later writes as \cf0.
        if (ch.color >= 0 && ch.color < colors_.size() && colors_.at(ch.color).isValid())
            f.setForeground(colors_.at(ch.color));
        return f;
    }

    // Converts twips to pixels and carries a waiting page break into the paragraph. For a hanging
    // list item Qt's list adds the indent by itself, so it is taken off the margin: \li360\fi-360
    // gives an indent width of 24 px at 96 dpi, a left margin of 0 and no text indent.
    QTextBlockFormat blockFormat(const ParaState& p, bool listed)
    {
        QTextBlockFormat b;
        b.setAlignment(p.align);
        int left = p.li;
        int indent = p.fi;
        if (listed && p.fi < 0) {
            // the hanging first line is where the bullet stands
            if (!indentSet_) {
                doc_->setIndentWidth(twipsToPx(-p.fi));
                indentSet_ = true;
            }
            left = std::max(0, p.li + p.fi);
            indent = 0;
        }
        b.setLeftMargin(twipsToPx(std::max(0, left)));
        b.setRightMargin(twipsToPx(std::max(0, p.ri)));
        b.setTextIndent(twipsToPx(indent));
        if (p.sb > 0)
            b.setTopMargin(twipsToPx(p.sb));
        if (p.sa > 0)
            b.setBottomMargin(twipsToPx(p.sa));
        if (!p.tabs.isEmpty())
            b.setTabPositions(p.tabs);
        if (pendingPageBreak_)
            b.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        return b;
    }

    // Paragraph properties are those in force at its end; the text of the
    // document after its last \par is the last paragraph.
    void endParagraph()
    {
        // After the outermost group has closed, its last state stands.
        const Group g = stack_.empty() ? lastGroup_ : top();
        // The list style alone decides whether the paragraph becomes a list item.
        const bool listed = g.para.list != QTextListFormat::ListStyleUndefined;
        const QTextBlockFormat bf = blockFormat(g.para, listed);
        const QTextCharFormat endFormat = charFormat(g.ch);
        // A cleared document still has one empty block, which the first paragraph fills; inserting
        // one would leave a blank line at the top.
        if (firstParagraph_) {
            cursor_.setBlockFormat(bf);
            cursor_.setBlockCharFormat(endFormat);
            firstParagraph_ = false;
        } else {
            cursor_.insertBlock(bf, endFormat);
        }
        // Cleared once blockFormat has used it, or every later paragraph would start a page too.
        pendingPageBreak_ = false;
        for (const Run& r : runs_)
            cursor_.insertText(r.text, charFormat(r.ch));
        runs_.clear();

        if (listed) {
            // Neighbouring items of the same style join one list, so numbers run on. A plain
            // paragraph or another style between them ends it, and the next item starts counting
            // anew.
            if (list_ && listStyle_ == g.para.list) {
                list_->add(cursor_.block());
            } else {
                QTextListFormat lf;
                lf.setStyle(g.para.list);
                lf.setIndent(1);
                list_ = cursor_.createList(lf);
                listStyle_ = g.para.list;
            }
        } else {
            list_ = nullptr;
        }
    }

};

// ---------------------------------------------------------------- writer

struct WFont {
    QString name;
    bool mono = false;
};

// Chooses the kind word for the font table. familiesFor reads \fmodern and \froman again to find
// fallbacks where the font itself is missing.
QString fontKindWord(const WFont& f)
{
    if (f.mono || isMonospaceName(f.name))
        return QStringLiteral("\\fmodern");
    if (f.name.compare(u"Symbol", Qt::CaseInsensitive) == 0)
        return QStringLiteral("\\ftech");
    if (isSerifName(f.name))
        return QStringLiteral("\\froman");
    return QStringLiteral("\\fswiss");
}

QString primaryFamily(const QFont& font)
{
    // The families list comes first, as the reader sets fonts through it; family() serves a font
    // that has no such list.
    const QStringList fams = font.families();
    if (!fams.isEmpty() && !fams.first().isEmpty())
        return fams.first();
    return font.family();
}

// A format as RTF words can express it. font and color are indexes into the writer's tables, where
// colour 0 is the automatic one; equal values mean that nothing needs writing.
struct WFormat {
    int font = 0;
    int halfPoints = 24;
    bool bold = false, italic = false, underline = false, strike = false;
    int color = 0;
    int vertical = 0;
    bool operator==(const WFormat&) const = default;
};

// Serves for one run: the tables and the last format written build up as the body is made and are
// not reset.
class Writer {
public:
    explicit Writer(const QTextDocument* doc) : doc_(doc) {}

    QString run()
    {
        // The body must be made before the header, for only then do fonts_ and colors_ hold
        // everything it refers to.
        const QString body = writeBody();
        QString out;
        out.reserve(body.size() + 512);
        out += QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deftab%1")
                   .arg(std::max(1, pxToTwips(deftabPx())));
        out += QStringLiteral("{\\fonttbl");
        for (int i = 0; i < fonts_.size(); ++i) {
            out += QStringLiteral("{\\f%1%2 ").arg(i).arg(fontKindWord(fonts_.at(i)));
            out += rtfEscape(fonts_.at(i).name);
            out += QStringLiteral(";}");
        }
        // The lone semicolon is entry 0, the automatic colour; the first colour of colors_ is
        // therefore \cf1, as colorIndex counts.
        out += QStringLiteral("}\r\n{\\colortbl ;");
        for (const QColor& c : colors_)
            out += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(c.red()).arg(c.green()).arg(c.blue());
        out += QStringLiteral("}\r\n\\uc1");
        out += body;
        out += QStringLiteral("}\r\n");
        return out;
    }

private:
    const QTextDocument* doc_;
    QList<WFont> fonts_;
    QList<QColor> colors_;
    bool haveLast_ = false;
    WFormat last_;

    qreal deftabPx() const
    {
        const qreal d = doc_->defaultTextOption().tabStopDistance();
        return d > 0 ? d : 80;
    }

    // Finds fonts by their exact name alone; the fixed-width mark is the one of the first font met
    // with that name.
    int fontIndex(const QFont& f)
    {
        const QString name = primaryFamily(f);
        for (int i = 0; i < fonts_.size(); ++i) {
            if (fonts_.at(i).name == name)
                return i;
        }
        fonts_.append(WFont{name, f.fixedPitch() || f.styleHint() == QFont::TypeWriter
                                      || f.styleHint() == QFont::Monospace});
        return int(fonts_.size() - 1);
    }

    int colorIndex(const QTextCharFormat& f)
    {
        if (!f.hasProperty(QTextFormat::ForegroundBrush))
            return 0;
        const QBrush b = f.foreground();
        if (b.style() == Qt::NoBrush)
            return 0;
        const QColor c = b.color().toRgb();
        for (int i = 0; i < colors_.size(); ++i) {
            // rgb() leaves out the alpha value, so two colours that differ only in transparency
            // share an entry.
            if (colors_.at(i).rgb() == c.rgb())
                return i + 1;
        }
        colors_.append(c);
        return int(colors_.size());
    }

    WFormat resolve(const QTextCharFormat& cf)
    {
        // What the fragment leaves unset is taken from the document's default font, since RTF has
        // to state it in full.
        QFont font = cf.font().resolve(doc_->defaultFont());
        WFormat w;
        w.font = fontIndex(font);
        qreal pt = font.pointSizeF();
        // A font sized in pixels has no point size: 16 px at 96 dpi give 12 pt, written as \fs24.
        if (pt <= 0 && font.pixelSize() > 0)
            pt = font.pixelSize() * 72.0 / layoutDpi();
        if (pt <= 0)
            pt = 12;
        // Sizes are rounded to half points, so 10.3 pt becomes 21, that is 10.5 pt.
        w.halfPoints = std::max(1, qRound(pt * 2));
        // RTF bold is only on or off; weights from DemiBold up count as on and come back as Bold.
        w.bold = font.weight() >= QFont::DemiBold;
        w.italic = font.italic();
        w.underline = font.underline();
        w.strike = font.strikeOut();
        w.color = colorIndex(cf);
        if (cf.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            w.vertical = 1;
        else if (cf.verticalAlignment() == QTextCharFormat::AlignSubScript)
            w.vertical = -1;
        return w;
    }

    // Writes a format only when it differs from the last one. It starts with \plain, so nothing
    // has to be turned off word by word. last_ stays valid from one paragraph to the next because
    // \pard does not touch character formatting, and the list mark's groups close before the text.
    void emitFormat(QString& out, const WFormat& w)
    {
        if (haveLast_ && w == last_)
            return;
        haveLast_ = true;
        last_ = w;
        out += QStringLiteral("\\plain\\f%1\\fs%2").arg(w.font).arg(w.halfPoints);
        if (w.bold) out += QStringLiteral("\\b");
        if (w.italic) out += QStringLiteral("\\i");
        if (w.underline) out += QStringLiteral("\\ul");
        if (w.strike) out += QStringLiteral("\\strike");
        if (w.vertical > 0) out += QStringLiteral("\\super");
        if (w.vertical < 0) out += QStringLiteral("\\sub");
        out += QStringLiteral("\\cf%1 ").arg(w.color);
    }

    // Characters with an RTF word of their own are written as it. The placeholder of an embedded
    // object and control characters other than the tab are left out.
    static void appendText(QString& out, const QString& text)
    {
        for (QChar c : text) {
            const char16_t u = c.unicode();
            if (u == QChar::LineSeparator || u == QChar::ParagraphSeparator)
                out += QStringLiteral("\\line ");
            else if (u == 0x00A0)
                out += QStringLiteral("\\~");
            else if (u == 0x2011)
                out += QStringLiteral("\\_");
            else if (u == QChar::ObjectReplacementCharacter || (u < 0x20 && u != u'\t'))
                continue;
            else
                appendEscaped(out, c);
        }
    }

    void writeParagraph(QString& out, const QTextBlock& block)
    {
        const QTextBlockFormat bf = block.blockFormat();
        // Goes back to the defaults, so only what differs from them is written below; left
        // alignment therefore has no word.
        out += QStringLiteral("\\pard");
        const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignHCenter) out += QStringLiteral("\\qc");
        else if (a & Qt::AlignRight) out += QStringLiteral("\\qr");
        else if (a & Qt::AlignJustify) out += QStringLiteral("\\qj");

        int li = pxToTwips(bf.leftMargin());
        int fi = pxToTwips(bf.textIndent());
        QTextList* list = block.textList();
        // Puts back into the paragraph what blockFormat took out: with an indent width of 360
        // twips and a margin of 0, level 1 is written as \li360\fi-360 and level 2 as
        // \li720\fi-360.
        if (list) {
            const int step = pxToTwips(doc_->indentWidth()) * std::max(1, list->format().indent());
            li += step;
            fi = -pxToTwips(doc_->indentWidth());
        }
        if (li != 0) out += QStringLiteral("\\li%1").arg(li);
        const int ri = pxToTwips(bf.rightMargin());
        if (ri != 0) out += QStringLiteral("\\ri%1").arg(ri);
        if (fi != 0) out += QStringLiteral("\\fi%1").arg(fi);
        const int sb = pxToTwips(bf.topMargin());
        if (sb > 0) out += QStringLiteral("\\sb%1").arg(sb);
        const int sa = pxToTwips(bf.bottomMargin());
        if (sa > 0) out += QStringLiteral("\\sa%1").arg(sa);
        for (const QTextOption::Tab& t : bf.tabPositions()) {
            // The kind must come before \tx, which uses it up; a left tab needs no word.
            if (t.type == QTextOption::RightTab) out += QStringLiteral("\\tqr");
            else if (t.type == QTextOption::CenterTab) out += QStringLiteral("\\tqc");
            else if (t.type == QTextOption::DelimiterTab) out += QStringLiteral("\\tqdec");
            out += QStringLiteral("\\tx%1").arg(pxToTwips(t.position));
        }
        if (list) {
            const QTextListFormat::Style st = list->format().style();
            if (st == QTextListFormat::ListDisc || st == QTextListFormat::ListCircle
                || st == QTextListFormat::ListSquare) {
                // The mark is written twice: \pntext spells it out for readers without lists, and
                // \pn describes it. Our own reader skips the first and takes the style from the
                // second.
                out += QStringLiteral("{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\'b7}}");
            } else {
                // Any numbered style without a word of its own here is written as decimal.
                QString kind = QStringLiteral("\\pndec");
                if (st == QTextListFormat::ListLowerAlpha) kind = QStringLiteral("\\pnlcltr");
                else if (st == QTextListFormat::ListUpperAlpha) kind = QStringLiteral("\\pnucltr");
                else if (st == QTextListFormat::ListLowerRoman) kind = QStringLiteral("\\pnlcrm");
                else if (st == QTextListFormat::ListUpperRoman) kind = QStringLiteral("\\pnucrm");
                // itemNumber counts from zero, so the third item is spelled "3.".
                out += QStringLiteral("{\\pntext %1.\\tab}{\\*\\pn\\pnlvlbody%2\\pnstart1\\pnindent0}")
                           .arg(list->itemNumber(block) + 1).arg(kind);
            }
        }
        // A space ends the last control word; after a group it would be text.
        if (out.back() != u'}')
            out += u' ';

        bool any = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid())
                continue;
            // The format goes out before the text it holds for. Neighbouring fragments may resolve
            // to the same format, and then no words come between them.
            emitFormat(out, resolve(frag.charFormat()));
            appendText(out, frag.text());
            any = true;
        }
        if (!any) // an empty paragraph still has its height
            emitFormat(out, resolve(block.charFormat()));
    }

    QString writeBody()
    {
        QString out;
        out.reserve(doc_->characterCount() * 2 + 256);
        // Must come before any paragraph is written, as the header names font 0 as the default by
        // \deff0.
        fontIndex(doc_->defaultFont()); // f0 is the document's own font
        bool first = true;
        bool breakAfterPrevious = false;
        for (QTextBlock b = doc_->begin(); b.isValid(); b = b.next()) {
            const auto policy = b.blockFormat().pageBreakPolicy();
            // Breaks go between paragraphs and not after the last one, since a closing \par would
            // come back from the reader as one more empty paragraph.
            if (!first) {
                // \page takes the place of \par: reading it ends the paragraph and puts the break
                // before the next, so "after the previous" comes back as "before this one".
                const bool page = breakAfterPrevious || (policy & QTextFormat::PageBreak_AlwaysBefore);
                out += page ? QStringLiteral("\\page\r\n") : QStringLiteral("\\par\r\n");
            }
            breakAfterPrevious = policy & QTextFormat::PageBreak_AlwaysAfter;
            first = false;
            writeParagraph(out, b);
        }
        return out;
    }
};

} // namespace

// Returns false and leaves the document alone when it is null or the text is not RTF. Past that
// test it returns true however broken the content is, and the old content is gone.
bool read(const QString& rtf, QTextDocument* doc)
{
    if (!doc || !isRtf(rtf))
        return false;
    Reader(rtf, doc).run();
    return true;
}

// Decodes the bytes as Windows-1252 and otherwise behaves like read.
bool readBytes(const QByteArray& rtf, QTextDocument* doc)
{
    return read(files::fromCp1252(rtf), doc);
}

QString write(const QTextDocument* doc)
{
    if (!doc)
        return {};
    return Writer(doc).run();
}

// Watches the document, so that any change to it outside a load makes the kept text no longer
// valid.
KeptRtf::KeptRtf(QTextDocument* doc) : doc_(doc)
{
    if (doc)
        connection_ = QObject::connect(doc, &QTextDocument::contentsChanged, [this] {
            if (!loading_)
                kept_ = false;
        });
}

KeptRtf::~KeptRtf()
{
    // The handler holds a pointer to this object, and the document may live longer than it does.
    QObject::disconnect(connection_);
}

bool KeptRtf::load(const QString& rtf)
{
    if (!doc_ || !isRtf(rtf))
        return false;
    // Filling the document reports changes of its own, which would otherwise count as edits. The
    // flag has to be down again before control returns, or real edits would go unnoticed.
    loading_ = true;
    read(rtf, doc_);
    loading_ = false;
    text_ = rtf;
    kept_ = true;
    return true;
}

// Drops the kept text but not the document's content; rtf() then writes from the document.
void KeptRtf::forget()
{
    text_.clear();
    kept_ = false;
}

QString KeptRtf::rtf() const
{
    // As long as nothing was edited the loaded text comes back letter for letter, with everything
    // the reader skipped, such as pictures and headers. After an edit only what the document holds
    // is written, and undoing the edit does not bring the kept text back.
    if (kept_)
        return text_;
    return write(doc_);
}

} // namespace rtf
} // namespace qm

/*
 * Checks the naming, typing and listing rules for documents by calling the functions directly,
 * without a window or a file on disk. Paths here are plain strings, so none of them has to exist.
 */
#include "print/documentrules.h"

#include <gtest/gtest.h>

using namespace qm::print;

// Types 1, 2 and 3 stand for .doc, .rtf and .txt. A dot counts as the start of an extension only
// inside the last path part and not as its first character, so "/docs/my.folder/report" and
// "/docs/.profile" get the ending appended instead of replaced.
TEST(DocumentRules, SaveAsReplacesOnlyAnExistingExtension)
{
    struct Case {
        const char* chosen;
        int type;
        const char* written;
    };
    const Case cases[] = {
        {"/docs/letter.txt", 2, "/docs/letter.rtf"},
        {"/docs/quarterly", 2, "/docs/quarterly.rtf"},
        {"/docs/quarterly", 1, "/docs/quarterly.doc"},
        {"/docs/quarterly", 3, "/docs/quarterly.txt"},
        {"/docs/notes.rtf", 3, "/docs/notes.txt"},
        {"/docs/report.RTF", 2, "/docs/report.rtf"},
        {"/docs/my.folder/report", 2, "/docs/my.folder/report.rtf"},
        {"/docs/.profile", 2, "/docs/.profile.rtf"},
        {"C:\\Docs\\memo", 3, "C:\\Docs\\memo.txt"},
        {"C:\\Docs\\memo.doc", 2, "C:\\Docs\\memo.rtf"},
        {"abc", 1, "abc.doc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(saveAsPath(QString::fromLatin1(c.chosen), c.type), QString::fromLatin1(c.written))
            << c.chosen << " / " << c.type;
}

// Case is ignored and .doc counts as Rtf. "x.rtf.bak" is judged by ".bak" and "notes.docx" by
// "docx", so both are unsupported.
TEST(DocumentRules, TypesByTheLastFourCharacters)
{
    struct Case {
        const char* path;
        DocumentType type;
        bool text;
    };
    const Case cases[] = {
        {"/d/Report.RTF", DocumentType::Rtf, false}, {"/d/a.doc", DocumentType::Rtf, false},
        {"/d/a.txt", DocumentType::Text, true},      {"/d/NOTES.TXT", DocumentType::Text, true},
        {"/d/notes.docx", DocumentType::Unsupported, false},
        {"/d/noext", DocumentType::Unsupported, false},
        {"/d/x.rtf.bak", DocumentType::Unsupported, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(documentTypeOf(QString::fromLatin1(c.path)), c.type) << c.path;
        EXPECT_EQ(savesAsText(QString::fromLatin1(c.path)), c.text) << c.path;
    }
}

// The order matters: the position of an entry in the save filter is the type number that
// saveAsPath() takes, so moving one would save under another ending.
TEST(DocumentRules, DialogFilters)
{
    EXPECT_EQ(openFilter(), QStringLiteral("Word for Windows (*.doc)|*.doc|Rich Text Format (*.rtf)|*.rtf|"
                                           "Text Documents (*.txt)|*.txt|All Documents (*.*)|*.*"));
    EXPECT_EQ(saveFilter(), QStringLiteral("Word for Windows (*.doc)|*.doc|Rich Text Format (*.rtf)|*.rtf|"
                                           "Text Document (*.txt)|*.txt"));
}

// July 3 has a one-digit month and day, which shows that the forms add no leading zeros.
TEST(DocumentRules, DateStampsAndLists)
{
    EXPECT_EQ(dateStampForms(QDate(2026, 7, 3)),
              (QStringList{"7/3/2026", "7/3/2026", "Jul 3, 2026", "3 Jul 2026", "July 3, 2026",
                           "Friday, July 3, 2026"}));
    EXPECT_EQ(dateStampForms(QDate(2026, 12, 25)).value(3), QStringLiteral("25 Dec 2026"));

    const QStringList sizes = fontSizes();
    EXPECT_EQ(sizes.size(), 33);
    EXPECT_EQ(sizes.first(), QStringLiteral("8"));
    EXPECT_EQ(sizes.last(), QStringLiteral("72"));

    struct Rgb {
        const char* name;
        int r, g, b;
    };
    const Rgb expected[] = {{"Black", 0, 0, 0},     {"Blue", 0, 0, 255},     {"Cyan", 0, 255, 255},
                            {"Green", 0, 255, 0},   {"Magenta", 255, 0, 255}, {"Red", 255, 0, 0},
                            {"Yellow", 255, 255, 0}, {"White", 255, 255, 255}};
    // Must stop the test on a wrong size, since the loop below indexes both tables up to 7.
    ASSERT_EQ(documentColors().size(), 8);
    for (int i = 0; i < 8; ++i) {
        const DocumentColor& c = documentColors().at(i);
        EXPECT_EQ(c.name, QString::fromLatin1(expected[i].name));
        EXPECT_EQ(colorRed(c.value), expected[i].r) << expected[i].name;
        EXPECT_EQ(colorGreen(c.value), expected[i].g) << expected[i].name;
        EXPECT_EQ(colorBlue(c.value), expected[i].b) << expected[i].name;
    }
}

// "\r\n" counts as one line end, not two, and a lone "\r" counts as well.
TEST(DocumentRules, EditorLinesFromAnyLineEnds)
{
    EXPECT_EQ(editorLines(QStringLiteral("a\r\nb\rc\nd\r\n")), QStringLiteral("a\nb\nc\nd\n"));
}

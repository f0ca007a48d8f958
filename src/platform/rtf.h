#pragma once
// Rich text in RTF: a reader into QTextDocument and a writer out of it, for
// what the printouts produce and what the document window edits (fonts,
// sizes, colours, bold, italic, underline, alignment, indents, tab stops,
// bullets, line and page breaks). Everything else is skipped, not refused.
#include <QByteArray>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QTextDocument>

#include "platform/rtftext.h"

namespace qm {

namespace rtf {

// Replaces the document's content with the RTF text. Returns false and leaves
// the document untouched when the text is not RTF. Malformed or truncated RTF
// is read as far as it goes: the document shows what could be read.
// Characters above 0x7F in the text itself are taken as they stand; \'hh is
// Windows-1252.
bool read(const QString& rtf, QTextDocument* doc);
// The same for a file's bytes (Windows-1252).
bool readBytes(const QByteArray& rtf, QTextDocument* doc);

// The whole document as RTF: ASCII only, lines ended by CR LF.
QString write(const QTextDocument* doc);

// Keeps the RTF a document was loaded from, so that saving a document nobody
// edited writes the very text it was given, not our rewrite of it. Any
// change of the document's content or formatting after the load drops it.
class KeptRtf {
public:
    explicit KeptRtf(QTextDocument* doc);
    ~KeptRtf();
    KeptRtf(const KeptRtf&) = delete;
    KeptRtf& operator=(const KeptRtf&) = delete;

    // read() into the document and keep the text; false when not RTF (the
    // document and what was kept before stay as they were).
    bool load(const QString& rtf);
    // Forget the kept text (the window put plain text in, or cleared it).
    void forget();
    // The kept text while the document is unedited, else write().
    QString rtf() const;
    bool isUnedited() const { return kept_; }

private:
    QPointer<QTextDocument> doc_;
    QMetaObject::Connection connection_;
    QString text_;
    bool kept_ = false;
    bool loading_ = false;
};

} // namespace rtf
} // namespace qm

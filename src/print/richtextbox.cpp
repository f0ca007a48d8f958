/*
 * Adapts QTextEdit for the document window: it records edits, reports focus and menu requests
 * through signals, and keeps pasted, dropped and copied content plain.
 */
#include "print/richtextbox.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace qm::print {

RichTextBox::RichTextBox(QWidget* parent)
    : QTextEdit(parent)
{
    setObjectName(QStringLiteral("rtfData"));
    setAcceptRichText(false); // pasted and dropped text comes in plain
    setTabChangesFocus(false);
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        // Changes made while filling_ is above zero are not the user's and must not set the edited
        // mark.
        if (filling_ > 0)
            return;
        edited_ = true;
        emit Edited();
    });
}

void RichTextBox::focusInEvent(QFocusEvent* event)
{
    QTextEdit::focusInEvent(event);
    const Qt::FocusReason r = event->reason();
    // A closing popup or a reactivated window only gives focus back, so neither is reported.
    if (r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason)
        emit GotFocus();
}

void RichTextBox::contextMenuEvent(QContextMenuEvent* event)
{
    emit EditMenuRequested(event->globalPos());
    event->accept();
}

QMimeData* RichTextBox::createMimeDataFromSelection() const
{
    auto* data = new QMimeData;
    data->setText(textCursor().selection().toPlainText());
    return data;
}

} // namespace qm::print

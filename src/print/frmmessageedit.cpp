/*
 * Edits the three footer lines of one document kind and passes the saved message on to the setter
 * registered for that kind. The form stores no kind of its own: openFor() writes it into the
 * caption, and LoadMessage() and CommandSaveEdits_Click() read it back from there, so the caption
 * has to be set before either runs. Saving goes in a fixed order: the file first, then the
 * registered target, then the form is unloaded. A failed write stops that chain at its first step.
 */
#include "print/frmmessageedit.h"

#include "platform/dialogs.h"
#include "print/companyname.h"

#include <QGridLayout>
#include <QMdiSubWindow>
#include <QStyle>
#include <map>

namespace qm::print {

namespace {

// Built on first use, so a window may register its setter however early it does so.
std::map<FooterKind, frmMessageEdit::MessageTarget>& targets()
{
    static std::map<FooterKind, frmMessageEdit::MessageTarget> t;
    return t;
}

} // namespace

void frmMessageEdit::setMessageTarget(FooterKind kind, MessageTarget target)
{
    // One target per kind: a later registration replaces the earlier one.
    targets()[kind] = std::move(target);
}

frmMessageEdit::frmMessageEdit()
{
    setObjectName(QStringLiteral("frmMessageEdit"));
    setCaption(QStringLiteral("Edit Message"));
    setClientSizeTwips(6300, 1950);

    auto* grid = new QGridLayout(this);
    QFont boxFont;
    boxFont.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                         QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
    boxFont.setStyleHint(QFont::TypeWriter);
    boxFont.setPointSizeF(8.25);
    int row = 0;
    // The row also numbers the boxes: row 0 makes "Text1". After the loop row is 3, the line for
    // the label and the button.
    for (ui::TextBox** box : {&Text1, &Text2, &Text3}) {
        *box = new ui::TextBox(QStringLiteral("Text%1").arg(row + 1), this);
        (*box)->setMaxLength(52);
        (*box)->setAlignment(Qt::AlignHCenter);
        (*box)->setFont(boxFont);
        grid->addWidget(*box, row++, 0, 1, 2);
    }
    LabelInstructions = new ui::Label(QStringLiteral("LabelInstructions"), QString(), this);
    grid->addWidget(LabelInstructions, row, 0);
    CommandSaveEdits = new ui::CommandButton(QStringLiteral("CommandSaveEdits"), QString(), this);
    CommandSaveEdits->setPicture(style()->standardIcon(QStyle::SP_DialogSaveButton));
    CommandSaveEdits->setToolTipText(QStringLiteral("Save Message Settings and Exit"));
    grid->addWidget(CommandSaveEdits, row, 1, Qt::AlignRight);
    connect(CommandSaveEdits, &ui::CommandButton::Click, this, &frmMessageEdit::CommandSaveEdits_Click);
}

void frmMessageEdit::Form_Load()
{
    LabelInstructions->setCaption(QStringLiteral("Instructions:\r\nEnter text for Thank You Message."));
}

void frmMessageEdit::showEvent(QShowEvent* event)
{
    ui::Form::showEvent(event);
    // Outside an MDI area there is no sub-window and nothing to change. The flags leave out the
    // minimize and maximize buttons.
    if (QMdiSubWindow* sub = subWindow())
        sub->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                            | Qt::WindowCloseButtonHint);
}

frmMessageEdit& frmMessageEdit::openFor(FooterKind kind, const ui::Form& opener, int top, int left)
{
    frmMessageEdit& editor = ui::instance<frmMessageEdit>();
    editor.setCaption(footerCaption(kind));
    editor.showForm();
    editor.moveTwips(opener.leftTwips() + left, opener.topTwips() + top);
    // Has to follow setCaption(), since the kind is read from the caption.
    editor.LoadMessage();
    return editor;
}

void frmMessageEdit::LoadMessage()
{
    const ui::WaitCursor wait;
    const std::optional<FooterKind> kind = footerKindOf(caption());
    if (!kind)
        return;
    const FooterFile file = readFooterFile(footerFilePath(*kind));
    // A file that cannot be read is left as it is; the defaults stand in.
    const QStringList lines = file.status == FooterFile::Status::Read
        ? file.lines
        : defaultFooterLines(*kind, companyNameFromCaption(mainWindowCaption()));
    // value() gives an empty string past the end of the list, so a file with fewer than three
    // lines blanks the remaining boxes.
    Text1->setText(lines.value(0));
    Text2->setText(lines.value(1));
    Text3->setText(lines.value(2));
}

void frmMessageEdit::CommandSaveEdits_Click()
{
    const std::optional<FooterKind> kind = footerKindOf(caption());
    if (kind) {
        const QStringList lines{Text1->text(), Text2->text(), Text3->text()};
        const QString path = footerFilePath(*kind);
        QString error;
        bool saved = false;
        {
            // The inner braces end the wait cursor before a message box can appear.
            const ui::WaitCursor wait;
            saved = writeFooterFile(path, lines, &error);
        }
        if (!saved) {
            // The old file is whole; the editor stays open with the text.
            ui::msgBox(path + QStringLiteral(" could not be saved.") + QStringLiteral("\r\n") + error,
                       ui::vbOKOnly + ui::vbExclamation, caption());
            return;
        }
        if (footerHasMessageBox(*kind)) {
            // A kind without a registered setter is still saved; only the hand-over is skipped.
            const auto it = targets().find(*kind);
            if (it != targets().end() && it->second)
                it->second(footerMessage(lines));
        }
    }
    unload();
}

} // namespace qm::print

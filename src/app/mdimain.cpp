#include "app/mdimain.h"

#include <QMdiArea>

#include "platform/forms.h"

namespace qm::app {

namespace {
MDIMain* g_main = nullptr;
}

MDIMain& MDIMain::instance()
{
    if (!g_main)
        g_main = new MDIMain();
    return *g_main;
}

bool MDIMain::hasInstance()
{
    return g_main != nullptr;
}

MDIMain::MDIMain()
{
    setObjectName(QStringLiteral("MDIMain"));
    setWindowTitle(QStringLiteral("Quillmont"));
    area_ = new QMdiArea(this);
    area_->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(area_);
    qm::ui::Form::setMdiHost(area_);
}

MDIMain::~MDIMain()
{
    if (qm::ui::Form::mdiHost() == area_)
        qm::ui::Form::setMdiHost(nullptr);
    if (g_main == this)
        g_main = nullptr;
}

} // namespace qm::app

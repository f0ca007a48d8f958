#include "support/refusal.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace qm::test {

namespace {

QByteArray g_trigger;
bool g_refusing = false;
bool g_inForce = false;
int g_generation = 0; // a connection left open from an earlier Refusal keeps its trigger

void refusing(sqlite3_context* context, int, sqlite3_value** args)
{
    sqlite3_result_int(context, g_inForce && g_refusing && sqlite3_value_int(args[0]) == g_generation ? 1 : 0);
}

// Run as each connection is opened. A file without the table yet (one being
// made) simply gets no trigger.
int addTrigger(sqlite3* db, char**, const sqlite3_api_routines*)
{
    sqlite3_create_function(db, "qm_test_refusing", 1, SQLITE_UTF8, nullptr, &refusing, nullptr, nullptr);
    sqlite3_exec(db, g_trigger.constData(), nullptr, nullptr, nullptr);
    return SQLITE_OK;
}

void (*entryPoint())()
{
    return reinterpret_cast<void (*)()>(&addTrigger);
}

} // namespace

Refusal::Refusal(const QString& when, const QString& message, bool refusing)
{
    if (g_inForce)
        ADD_FAILURE() << "a refusal is already in force";
    g_inForce = true;
    g_refusing = refusing;
    ++g_generation;
    // The condition goes first: a WHEN of the test's own is ANDed to it.
    QString event = when;
    const qsizetype at = event.indexOf(QLatin1String(" WHEN "), 0, Qt::CaseInsensitive);
    const QString condition = at < 0 ? QString() : QStringLiteral(" AND (%1)").arg(event.mid(at + 6));
    if (at >= 0)
        event.truncate(at);
    g_trigger = QStringLiteral("CREATE TEMP TRIGGER refusal %1 WHEN qm_test_refusing(%2)%3 BEGIN SELECT RAISE(ABORT, '%4'); END")
                    .arg(event, QString::number(g_generation), condition,
                         QString(message).replace(u'\'', QStringLiteral("''")))
                    .toUtf8();
    sqlite3_auto_extension(entryPoint());
}

Refusal::~Refusal()
{
    sqlite3_cancel_auto_extension(entryPoint());
    g_refusing = false;
    g_inForce = false;
}

void Refusal::refuse(bool on)
{
    g_refusing = on;
}

} // namespace qm::test

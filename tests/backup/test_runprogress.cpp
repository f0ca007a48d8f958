// What the backup, the restore and the import tell of their progress: a
// start at nothing, steps that never go back under one unchanging total,
// and an end at that total that matches what the run did.
#include "backup/backupwriter.h"
#include "backup/iif.h"
#include "backup/restore.h"
#include "backup/runprogress.h"

#include "backup_fixture.h"
#include "support/refusal.h"

#include <QFileInfo>

namespace qm::backup::test {
namespace {

struct Recorded {
    QList<QPair<qint64, qint64>> calls;

    ProgressFn fn()
    {
        return [this](qint64 done, qint64 total) { calls.append({done, total}); };
    }

    // Every rule a progress display relies on; `total` is what the run was
    // to count.
    void expectWholeRun(qint64 total, const char* what) const
    {
        ASSERT_FALSE(calls.isEmpty()) << what;
        EXPECT_EQ(calls.first().first, 0) << what << ": starts at nothing";
        EXPECT_EQ(calls.last(), qMakePair(total, total)) << what << ": ends at the total";
        for (qsizetype i = 1; i < calls.size(); ++i) {
            EXPECT_EQ(calls.at(i).second, total) << what << ": the total stays, call " << i;
            EXPECT_GE(calls.at(i).first, calls.at(i - 1).first) << what << ": never goes back, call " << i;
        }
    }

    // Steps strictly between the start and the end: something to show.
    qsizetype between() const
    {
        qsizetype n = 0;
        for (const auto& [done, total] : calls)
            n += done > 0 && done < total;
        return n;
    }
};

class RunProgressTest : public BackupTest {
protected:
    void SetUp() override
    {
        BackupTest::SetUp();
        company = makeCompany(QStringLiteral("DB"));
        company.blankFill();
        addAwkwardRows(company);
    }
    Company company;
};

TEST_F(RunProgressTest, ABackupCountsItsRecordsUpToAllItWrote)
{
    Recorded progress;
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    const BackupResult r = writeBackupFile(company.connectString, path, progress.fn());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    progress.expectWholeRun(r.records, "backup");
    // One line above the records, one below, the header: the rest are records.
    EXPECT_EQ(r.records, linesOf(readBytes(path)).size() - 3);
    EXPECT_GT(progress.between(), 100) << "a step per record of the chart of accounts at least";
}

TEST_F(RunProgressTest, ARestoreCountsTheFilesBytesUpToItsSize)
{
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    ASSERT_TRUE(writeBackupFile(company.connectString, path).ok);
    Company target = makeCompany(QStringLiteral("Target"));

    Recorded progress;
    const RestoreResult r = restoreBackupFile(target.connectString, path, false, progress.fn());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    progress.expectWholeRun(QFileInfo(path).size(), "restore");
    EXPECT_GT(progress.between(), 100);

    // A file from before the seal, restored on the user's word, ends at its size too.
    const QString old = dir.filePath(QStringLiteral("old.txt"));
    ASSERT_TRUE(writeBytesTo(old, unsealed(readBytes(path))));
    Recorded oldProgress;
    ASSERT_TRUE(restoreBackupFile(target.connectString, old, true, oldProgress.fn()).ok);
    oldProgress.expectWholeRun(QFileInfo(old).size(), "restore of an unsealed file");
}

TEST_F(RunProgressTest, ARefusedRestoreStopsShortOfTheEnd)
{
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    ASSERT_TRUE(writeBackupFile(company.connectString, path).ok);
    Company target = makeCompany(QStringLiteral("Target"));
    const qm::test::Refusal refusal(QStringLiteral("BEFORE INSERT ON Items WHEN NEW.ItemName = 'Widget'"),
                                    QStringLiteral("refused"));
    Recorded progress;
    ASSERT_FALSE(restoreBackupFile(target.connectString, path, false, progress.fn()).ok);
    ASSERT_FALSE(progress.calls.isEmpty());
    EXPECT_LT(progress.calls.last().first, QFileInfo(path).size()) << "a run that stops says it did not finish";
}

TEST_F(RunProgressTest, AnImportCountsTheFilesLinesWhateverEndsThem)
{
    const QByteArray crlf = "!HDR\tPROD\r\n!CUST\tNAME\r\nCUST\tSmith\t\r\nCUST\tJones\t\r\n"
                            "!SHIPMETH\tNAME\r\nSHIPMETH\tUPS\t";
    QByteArray cr = crlf;
    cr.replace("\r\n", "\r");
    for (const QByteArray& bytes : {crlf, cr}) {
        const QString path = dir.filePath(QStringLiteral("export.IIF"));
        ASSERT_TRUE(writeBytesTo(path, bytes));
        Recorded progress;
        const IifImportResult r = importIifFile(company.connectString, path, progress.fn());
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        progress.expectWholeRun(6, bytes.constData());
        EXPECT_EQ(progress.calls.size(), 7) << "the start and a step per line";
    }
}

TEST(RunProgressText, CountsAreGroupedInThousands)
{
    const struct {
        qint64 done, total;
        const char* unit;
        const char* text;
    } cases[] = {
        {0, 0, "records", "0 of 0 records"},
        {999, 1000, "lines", "999 of 1,000 lines"},
        {12000, 48000, "records", "12,000 of 48,000 records"},
        {4100000000LL, 41000000000LL, "bytes", "4,100,000,000 of 41,000,000,000 bytes"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RunProgress::text(c.done, c.total, QString::fromLatin1(c.unit)), QString::fromLatin1(c.text));
}

} // namespace
} // namespace qm::backup::test

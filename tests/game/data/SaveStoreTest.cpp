/*
 * Tests a save store against real files: round trips, the encrypted text format, the record cache,
 * damaged files and backups, failed writes, kills, links and half-finished moves. The fixture
 * holds one folder per test, and tests mostly write through one store and look through a second
 * one or at the raw bytes, because a store answers repeated requests from memory. Cases that could
 * hang, be killed or change process-wide limits for good run in a child process, which reports
 * back through a pipe or a string. Backup, temporary and set-aside files are checked by name, so
 * the suffixes .bak, .tmp and .damaged-N are part of what is tested.
 */
#include "game/data/SaveStore.h"

#include "engine/core/Log.h"
#include "engine/core/PersistentFiles.h"
#include "tests/game/data/SaveTestSupport.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Fifo.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/LinkRefusal.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>     // Required for: fcntl() of the pipe the killed child reports through
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>  // Required for: waitpid() of the child killed while saving
#include <unistd.h>    // Required for: fork(), usleep(), _exit()

using namespace Tallowgate;

namespace {

// Googletest builds a new fixture object for each test, so no test sees the files of another one.
class SaveStoreTest : public ::testing::Test {
protected:
    [[nodiscard]] std::filesystem::path PlayerFile() const { return m_Folder / "PlayerSaveData.json"; }
    [[nodiscard]] std::string FileText(const std::string& name) const { return SaveTest::ReadBytes(m_Folder / name); }

    // Loads through a store made for this one call. Its cache is empty, so the result comes from
    // the folder and not from the record another store still holds. The load is not passive: it
    // may move a damaged file aside or write a recovered record back, so call it only where that
    // is wanted. The record is copied out before the temporary store goes away.
    template <class T>
    [[nodiscard]] T ReadBack() const
    {
        return SaveStore(m_Folder.Path(), SaveTest::TestSettings()).Get<T>();
    }

    // Writes with one store and reads with another, so that equality proves the disk content and
    // not just the cache.
    template <class T>
    void ExpectRoundTrip(const T& record)
    {
        SaveStore(m_Folder.Path(), SaveTest::TestSettings()).Store(&record);
        EXPECT_EQ(ReadBack<T>(), record);
    }

    SaveTest::Folder m_Folder;
};

// -----------------------------------------------------------------------------------------
// Round trips and the file format

TEST_F(SaveStoreTest, EveryRecordRoundTripsThroughItsFile)
{
    // The numbers all differ, so two members swapped on the way to or from the file would show.
    ExpectRoundTrip(PlayerSaveData{5, 12, 9, 3, 8, true});

    GunBuildSaveData guns;
    guns.CurrentGunId = 4;
    guns.UnlockGun(4);  // no manager registered: only the record changes
    guns.GetGunSaveData(1).SetAttachmentLevel(2, 7);
    // A slot of -1 and a level of 0 must survive as well: neither may be dropped as unset.
    guns.GetGunSaveData(1).SetAttachmentLevel(-1, 0);
    // A key whose value is empty has to come back as just that.
    guns.GunSaveDatas.Set(9, std::nullopt);
    ExpectRoundTrip(guns);

    SupplySaveData supply;
    supply.BuyTimes = 41;
    supply.CurrentLevel = 5;
    // Filled from 8 down to 0 so that insertion order and numeric order differ. Positions 6, 3 and
    // 0 get an item whose level is the position itself; the other six are keys without a value.
    for (int position = 8; position >= 0; --position) {
        supply.SetGridAttachmentItemData(position,
                                         position % 3 == 0 ? std::optional(AttachmentSaveData{position}) : std::nullopt);
    }
    ExpectRoundTrip(supply);
    // The keys return in the order they were added, so neither writing nor loading may sort them.
    EXPECT_EQ(ReadBack<SupplySaveData>().GridAttachmentItems.Keys(), (std::vector<int>{8, 7, 6, 5, 4, 3, 2, 1, 0}));
    // The exact set also shows that a first save leaves no backup and no temporary file.
    EXPECT_EQ(m_Folder.Names(), (std::set<std::string>{"PlayerSaveData.json", "GunBuildSaveData.json",
                                                       "SupplySaveData.json"}));
}

TEST_F(SaveStoreTest, TheFileIsOneBase64LineOfTheIndentedJson)
{
    SaveStore store(m_Folder.Path(), SaveTest::TestSettings());
    GunBuildSaveData& guns = store.Get<GunBuildSaveData>();
    guns.GetGunSaveData(1).SetAttachmentLevel(0, 2);
    store.Store(&guns);
    const std::string text = FileText("GunBuildSaveData.json");
    // A line feed is not in this alphabet, so the check also rules out line breaks and a trailing
    // newline.
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    // Decrypting must give the dump character for character, indentation included; comparing
    // parsed values would let a change of layout slip through.
    EXPECT_EQ(SimpleAESEncryption::AESDecryption(text, SaveTest::TestSettings()), SaveJson::Dump(guns.ToJson()));
}

TEST_F(SaveStoreTest, WritingTheSameRecordTwiceGivesTheSameBytes)
{
    SaveStore store(m_Folder.Path(), SaveTest::TestSettings());
    SupplySaveData& supply = store.Get<SupplySaveData>();
    supply.SetGridAttachmentItemData(0, AttachmentSaveData{1});
    store.Store(&supply);
    const std::string first = FileText("SupplySaveData.json");
    store.Store(&supply);
    // Equal bytes need an encryption without any per-write randomness. Other tests here that
    // compare files byte by byte rely on the same property.
    EXPECT_EQ(FileText("SupplySaveData.json"), first);
    // The second save turned the file of the first one into the backup.
    EXPECT_EQ(FileText("SupplySaveData.json.bak"), first);
}

TEST_F(SaveStoreTest, AFileWithoutAMemberLoadsItsDefault)
{
    // Encrypted by hand with the store's own settings, but with only two members in the JSON.
    // NewUnlockedId is absent and has to keep its default of -1.
    SaveTest::WriteBytes(m_Folder / "GunBuildSaveData.json",
                         SimpleAESEncryption::AESEncryption("{\n  \"CurrentGunId\": 3,\n  \"NextGunId\": 4\n}", SaveTest::TestSettings()));
    const auto guns = ReadBack<GunBuildSaveData>();
    EXPECT_EQ(guns.CurrentGunId, 3);
    EXPECT_EQ(guns.NextGunId, 4);
    EXPECT_EQ(guns.NewUnlockedId, -1);
}

TEST_F(SaveStoreTest, AByteOrderMarkBeforeTheTextIsHonoured)
{
    // Puts the three bytes of a UTF-8 byte order mark before the encrypted text. They are not
    // Base64 characters, so the load has to skip them before it decodes.
    SaveTest::WriteBytes(PlayerFile(), "\xEF\xBB\xBF" + SaveTest::ReadBytes(SaveTest::DataFile("PlayerSaveData.good.json")));
    EXPECT_EQ(ReadBack<PlayerSaveData>().Money, 1234);
}

// -----------------------------------------------------------------------------------------
// The cache

TEST_F(SaveStoreTest, EveryRequestGetsTheSameRecord)
{
    SaveStore store(m_Folder.Path(), SaveTest::TestSettings());
    GunBuildSaveData& first = store.Get<GunBuildSaveData>();
    first.CurrentGunId = 6;
    // Compares addresses, not values: all callers share one object, and a change made through one
    // reference is seen through the others.
    EXPECT_EQ(&store.Get<GunBuildSaveData>(), &first);
    EXPECT_EQ(store.Get<GunBuildSaveData>().CurrentGunId, 6);
    EXPECT_TRUE(m_Folder.Names().empty());  // nothing is written without a save
}

TEST_F(SaveStoreTest, StoringAnotherObjectUpdatesTheSharedRecord)
{
    SaveStore store(m_Folder.Path(), SaveTest::TestSettings());
    PlayerSaveData& shared = store.Get<PlayerSaveData>();
    // A separate object, not the one the store handed out. Storing it must copy its values into
    // the cached record, so that the reference taken earlier does not go stale.
    const PlayerSaveData other{50, 2, 2, 1, 3, false};
    store.Store(&other);
    EXPECT_EQ(shared, other);
    EXPECT_EQ(ReadBack<PlayerSaveData>(), other);
}

TEST_F(SaveStoreTest, StoringNothingIsIgnoredWithAWarning)
{
    SaveStore store(m_Folder.Path(), SaveTest::TestSettings());
    store.Get<PlayerSaveData>().Money = 9;
    engine::LogCapture log;
    // The record type is spelled out because a bare nullptr gives the compiler nothing to deduce
    // it from.
    store.Store<PlayerSaveData>(nullptr);
    EXPECT_TRUE(log.Contains("Save of PlayerSaveData ignored"));
    // The unsaved change to 9 stays in memory: an ignored save neither resets the record nor
    // writes it.
    EXPECT_EQ(store.Get<PlayerSaveData>().Money, 9);
    EXPECT_TRUE(m_Folder.Names().empty());
}

TEST_F(SaveStoreTest, AMissingOrEmptyFileGivesTheFirstLaunchValues)
{
    EXPECT_EQ(ReadBack<PlayerSaveData>(), PlayerSaveData{});
    SaveTest::WriteBytes(PlayerFile(), "");
    EXPECT_EQ(ReadBack<PlayerSaveData>(), PlayerSaveData{});
    // An empty file counts as no save yet and not as damage, so nothing is moved aside. The first
    // load, which found no file, did not create one either.
    EXPECT_EQ(m_Folder.Names(), (std::set<std::string>{"PlayerSaveData.json"}));
}

// -----------------------------------------------------------------------------------------
// Recovery from damaged files

struct DamagedFile {
    // Becomes the last part of the test name. Googletest allows only letters, digits and
    // underscores there, so the sample's file name with its dots and dashes cannot serve.
    const char* Name;
    const char* DataFile;

    // Googletest finds this by argument-dependent lookup and prints the sample's name instead of
    // the raw bytes of the struct.
    friend void PrintTo(const DamagedFile& file, std::ostream* out) { *out << file.DataFile; }
};

// Each test runs once per damaged sample, which takes the place of the main save file.
class SaveStoreRecoveryTest : public SaveStoreTest, public ::testing::WithParamInterface<DamagedFile> {
protected:
    void PlaceDamagedFile() const
    {
        // copy_file throws when the target exists, so this has to come before anything else
        // creates the main file.
        std::filesystem::copy_file(SaveTest::DataFile(GetParam().DataFile), PlayerFile());
    }
    [[nodiscard]] std::string DamagedBytes() const { return SaveTest::ReadBytes(SaveTest::DataFile(GetParam().DataFile)); }
};

TEST_P(SaveStoreRecoveryTest, FallsBackToTheFirstLaunchValuesAndKeepsTheFile)
{
    PlaceDamagedFile();
    engine::LogCapture log;
    SaveStore store(m_Folder.Path(), SaveTest::TestSettings());
    EXPECT_EQ(store.Get<PlayerSaveData>(), PlayerSaveData{});
    EXPECT_TRUE(log.Contains("Save file '" + PlayerFile().string() + "' is damaged")) << log.Lines().front();
    // The damaged file is renamed, not deleted, and its bytes stay exactly as they were found.
    EXPECT_EQ(FileText("PlayerSaveData.json.damaged-1"), DamagedBytes());

    // The store must stay usable after the fallback, and the next save must leave the set-aside
    // file alone.
    store.Get<PlayerSaveData>().Money = 77;
    store.Store(&store.Get<PlayerSaveData>());
    EXPECT_EQ(ReadBack<PlayerSaveData>().Money, 77);
    EXPECT_EQ(FileText("PlayerSaveData.json.damaged-1"), DamagedBytes());
}

TEST_P(SaveStoreRecoveryTest, LoadsTheBackupWhenItIsGood)
{
    PlaceDamagedFile();
    std::filesystem::copy_file(SaveTest::DataFile("PlayerSaveData.good.json"), m_Folder / "PlayerSaveData.json.bak");
    engine::LogCapture log;
    // These are the values of the good sample, which only the backup holds here, so they cannot
    // come from the damaged file or the defaults.
    EXPECT_EQ(ReadBack<PlayerSaveData>(), (PlayerSaveData{1234, 7, 5, 2, 6, false}));
    EXPECT_TRUE(log.Contains("Loaded PlayerSaveData from its backup"));
    EXPECT_EQ(FileText("PlayerSaveData.json.damaged-1"), DamagedBytes());
}

TEST_P(SaveStoreRecoveryTest, ASaveBeforeAnyLoadMovesTheDamagedFileAside)
{
    PlaceDamagedFile();
    // Takes the number 1, so the store has to pick the next free one, 2, instead of overwriting
    // the older evidence.
    std::filesystem::copy_file(PlayerFile(), m_Folder / "PlayerSaveData.json.damaged-1");  // an earlier one
    const PlayerSaveData record{5, 1, 1, 1, 1, false};
    // No Get comes first, so the save itself must notice that the file it is about to replace is
    // damaged.
    SaveStore(m_Folder.Path(), SaveTest::TestSettings()).Store(&record);
    EXPECT_EQ(FileText("PlayerSaveData.json.damaged-2"), DamagedBytes());
    EXPECT_EQ(ReadBack<PlayerSaveData>(), record);
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "PlayerSaveData.json.bak"));  // damage is no backup
}

// Five samples with three tests each give 15 test cases. The lambda at the end supplies the
// readable suffix, for example CutShort.
INSTANTIATE_TEST_SUITE_P(DamagedFiles, SaveStoreRecoveryTest,
                         ::testing::Values(DamagedFile{"CutShort", "PlayerSaveData.cut-short.json"},
                                           DamagedFile{"RandomBytes", "PlayerSaveData.random-bytes.json"},
                                           DamagedFile{"WrongKey", "PlayerSaveData.wrong-key.json"},
                                           DamagedFile{"CipherOfBadJson", "PlayerSaveData.bad-json.json"},
                                           DamagedFile{"MemberOfTheWrongType", "PlayerSaveData.wrong-type.json"}),
                         [](const auto& testCase) { return std::string(testCase.param.Name); });

TEST_F(SaveStoreTest, ADamagedBackupIsMovedAsideToo)
{
    std::filesystem::copy_file(SaveTest::DataFile("PlayerSaveData.cut-short.json"), PlayerFile());
    std::filesystem::copy_file(SaveTest::DataFile("PlayerSaveData.wrong-key.json"), m_Folder / "PlayerSaveData.json.bak");
    EXPECT_EQ(ReadBack<PlayerSaveData>(), PlayerSaveData{});
    // Main file and backup are numbered separately, so both end in damaged-1. With no usable
    // source left, the load hands out defaults but writes no new save file.
    EXPECT_EQ(m_Folder.Names(), (std::set<std::string>{"PlayerSaveData.json.damaged-1", "PlayerSaveData.json.bak.damaged-1"}));
}

TEST_F(SaveStoreTest, AnEmptyFileNeverReplacesAGoodBackup)
{
    SaveTest::WriteBytes(PlayerFile(), "");
    std::filesystem::copy_file(SaveTest::DataFile("PlayerSaveData.good.json"), m_Folder / "PlayerSaveData.json.bak");
    SaveStore store(m_Folder.Path(), SaveTest::TestSettings());
    EXPECT_EQ(store.Get<PlayerSaveData>().Money, 1234);
    // Saves the recovered record unchanged. Had the empty file been rotated into the backup's
    // place on the way, the byte comparison with the sample below would fail.
    store.Store(&store.Get<PlayerSaveData>());
    EXPECT_EQ(FileText("PlayerSaveData.json.bak"), SaveTest::ReadBytes(SaveTest::DataFile("PlayerSaveData.good.json")));
}

TEST_F(SaveStoreTest, EachSaveKeepsThePreviousFileAsBackup)
{
    SaveStore store(m_Folder.Path(), SaveTest::TestSettings());
    PlayerSaveData& player = store.Get<PlayerSaveData>();
    player.Money = 1;
    store.Store(&player);
    player.Money = 2;
    store.Store(&player);
    EXPECT_EQ(ReadBack<PlayerSaveData>().Money, 2);
    // Puts the backup in the place of the main file, so that it is loaded as an ordinary save.
    // This proves it is complete: after saving 1 and then 2, it holds 1.
    std::filesystem::rename(m_Folder / "PlayerSaveData.json.bak", PlayerFile());
    EXPECT_EQ(ReadBack<PlayerSaveData>().Money, 1);
}

// -----------------------------------------------------------------------------------------
// Failed writes and kills

TEST_F(SaveStoreTest, AFailedWriteKeepsTheOldFileAndTheRecordForTheNextSave)
{
    SaveStore store(m_Folder.Path(), SaveTest::TestSettings());
    PlayerSaveData& player = store.Get<PlayerSaveData>();
    player.Money = 10;
    store.Store(&player);
    const std::string good = FileText("PlayerSaveData.json");

    // A file-size limit of 0 makes the write fail, as a full disk would.
    engine::LogCapture log;
    player.Money = 20;
    {
        // Scoped to this block: the save after it has to succeed again.
        const support::FileSizeLimit full(0);
        store.Store(&player);
    }
    EXPECT_TRUE(log.Contains("Save file '" + PlayerFile().string() + "' not written"));
    // Unchanged bytes mean the failed write never touched the main file itself.
    EXPECT_EQ(FileText("PlayerSaveData.json"), good);
    EXPECT_EQ(store.Get<PlayerSaveData>().Money, 20);

    // The record still holds 20 in memory, so saving once more without any new change is enough to
    // bring it to disk.
    store.Store(&player);
    EXPECT_EQ(ReadBack<PlayerSaveData>().Money, 20);
}

TEST_F(SaveStoreTest, AMissingFolderIsCreatedOnTheFirstSave)
{
    const PlayerSaveData record{3, 1, 1, 1, 1, false};
    // Two levels are missing here, so creating only the last folder would not do.
    SaveStore(m_Folder / "sub" / "deeper", SaveTest::TestSettings()).Store(&record);
    EXPECT_EQ(SaveStore(m_Folder / "sub" / "deeper", SaveTest::TestSettings()).Get<PlayerSaveData>(), record);
}

TEST_F(SaveStoreTest, AKillWhileSavingAlwaysLeavesTheLastGoodSave)
{
    // The fixed seed repeats the sequence of delays, but where in a save the kill lands still
    // depends on scheduling.
    std::mt19937 random(20261223);
    // Carried from round to round, because each child goes on from the file the previous one left
    // in the same folder.
    int lastMoney = 0;
    for (int round = 0; round < 25; ++round) {
        // The child says when its first save of the round has landed, so that every round
        // moves the progress on however slow the machine (sanitizers, a loaded CI box).
        int firstSave[2];
        ASSERT_EQ(::pipe(firstSave), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child never leaves the loop below, so it cannot fall through into the parent's
        // checks or the rest of the test run; only the kill ends it.
        if (child == 0) {
            ::close(firstSave[0]);
            SaveStore store(m_Folder.Path(), SaveTest::TestSettings());
            PlayerSaveData& player = store.Get<PlayerSaveData>();
            for (bool first = true;; first = false) {
                player.Money += 1;
                // Ties two members together, so that a file mixed from two saves would show as a
                // mismatch.
                player.GameLevel = player.Money;
                store.Store(&player);
                if (first) {
                    (void)!::write(firstSave[1], "s", 1);
                    ::close(firstSave[1]);
                }
            }
        }
        ::close(firstSave[1]);
        char landed = 0;
        // Blocks until the first save has landed. The parent closed its own write end before this,
        // so if the child dies early the read returns 0 and the test fails instead of hanging.
        ASSERT_EQ(::read(firstSave[0], &landed, 1), 1) << "round " << round << ": the child never saved";
        ::close(firstSave[0]);
        ::usleep(std::uniform_int_distribution<useconds_t>(200, 15000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Confirms that the child was ended by the signal; a child that had exited by itself would
        // have tested nothing.
        ASSERT_TRUE(WIFSIGNALED(status));

        engine::LogCapture log;
        const auto player = ReadBack<PlayerSaveData>();
        // Silence means the main file was loaded as it stood, without damage or recovery. The
        // message is built only when the check fails, and then the list has a first line.
        EXPECT_TRUE(log.Lines().empty()) << "round " << round << ": " << log.Lines().front();
        // Strictly greater, since at least one save of this round was acknowledged before the
        // kill.
        EXPECT_GT(player.Money, lastMoney) << "round " << round << ": the acknowledged save is kept";
        EXPECT_EQ(player.GameLevel, std::max(player.Money, 1)) << "round " << round;
        lastMoney = player.Money;
    }
}

// -----------------------------------------------------------------------------------------
// Progress recovered from the backup is kept

struct BrokenMainFile {
    const char* Name;
    // Puts the broken thing at the path of the main file. A plain function pointer is enough, as
    // the lambdas in the table capture nothing.
    void (*Place)(const std::filesystem::path& main);

    friend void PrintTo(const BrokenMainFile& file, std::ostream* out) { *out << file.Name; }
};

// Each case starts with a good backup and a main file that cannot be used.
class SaveStoreBackupTest : public SaveStoreTest, public ::testing::WithParamInterface<BrokenMainFile> {};

TEST_P(SaveStoreBackupTest, RecoveredProgressSurvivesTwoRestartsAndASave)
{
    const std::string backupText = SaveTest::ReadBytes(SaveTest::DataFile("PlayerSaveData.good.json"));
    SaveTest::WriteBytes(m_Folder / "PlayerSaveData.json.bak", backupText);
    GetParam().Place(PlayerFile());
    const PlayerSaveData recovered{1234, 7, 5, 2, 6, false};

    // This first load does the recovery; the checks after it look at what it left on disk.
    EXPECT_EQ(ReadBack<PlayerSaveData>(), recovered);
    // Written back at once: the file itself holds the recovered progress now.
    EXPECT_EQ(SaveStore::DecodeRecord<PlayerSaveData>(FileText("PlayerSaveData.json"), SaveTest::TestSettings()), recovered);
    for (int restart = 1; restart <= 2; ++restart) {
        // A fresh capture per restart: without the write-back each start would recover from the
        // backup again and log it.
        engine::LogCapture log;
        EXPECT_EQ(ReadBack<PlayerSaveData>(), recovered) << "restart " << restart;
        EXPECT_TRUE(log.Lines().empty()) << "restart " << restart << ": " << log.Lines().front();
    }

    SaveStore store(m_Folder.Path(), SaveTest::TestSettings());
    PlayerSaveData& player = store.Get<PlayerSaveData>();
    player.Money += 1;
    EXPECT_TRUE(store.Store(&player));
    // 1234 was recovered and 1 added. The file this save replaced already held 1234, which is why
    // the backup checked next still has the full recovered progress.
    EXPECT_EQ(ReadBack<PlayerSaveData>().Money, 1235);
    // The backup never holds less than what was recovered from it.
    EXPECT_EQ(SaveStore::DecodeRecord<PlayerSaveData>(FileText("PlayerSaveData.json.bak"), SaveTest::TestSettings()), recovered);
}

// The first case places nothing, so the file is simply missing. A folder is the hardest one: a
// file cannot be renamed over a folder, so it has to be moved away before the record can be
// written back.
INSTANTIATE_TEST_SUITE_P(
    BrokenMainFiles, SaveStoreBackupTest,
    ::testing::Values(BrokenMainFile{"Missing", [](const std::filesystem::path&) {}},
                      BrokenMainFile{"Empty", [](const std::filesystem::path& main) { SaveTest::WriteBytes(main, ""); }},
                      BrokenMainFile{"CutShort",
                                     [](const std::filesystem::path& main) {
                                         std::filesystem::copy_file(SaveTest::DataFile("PlayerSaveData.cut-short.json"),
                                                                    main);
                                     }},
                      BrokenMainFile{"AFolder",
                                     [](const std::filesystem::path& main) { std::filesystem::create_directory(main); }}),
    [](const auto& testCase) { return std::string(testCase.param.Name); });

// -----------------------------------------------------------------------------------------
// Things at a save path that are no save file

TEST_F(SaveStoreTest, WhatIsNoFileEndsTheLoadAtOnceAndIsMovedAside)
{
    const struct {
        const char* Name;
        // The words the log must give right after the quoted path, so each kind of obstacle is
        // reported as what it is.
        const char* Reason;
        void (*Place)(const std::filesystem::path& main);
    } cases[] = {
        {"fifo", "is a FIFO", [](const std::filesystem::path& main) { support::MakeFifo(main); }},
        {"device", "is a device",
         [](const std::filesystem::path& main) { std::filesystem::create_symlink("/dev/zero", main); }},
        {"folder", "is a folder", [](const std::filesystem::path& main) { std::filesystem::create_directory(main); }},
        {"huge", "is 67108864 bytes, more than the 4194304 bytes",
         [](const std::filesystem::path& main) {
             // The file must exist before resize_file can stretch it. 64 << 20 gives the 67108864
             // bytes of the message, 16 times the limit of 4194304, without writing any data.
             std::ofstream(main).close();
             std::filesystem::resize_file(main, std::uintmax_t{64} << 20);  // sparse
         }},
    };
    for (const auto& c : cases) {
        // A folder per case, so that every case expects the same number 1 on the file moved aside.
        const SaveTest::Folder folder;
        const std::filesystem::path main = folder / "PlayerSaveData.json";
        c.Place(main);
        // Opening a FIFO without a writer can block for good, and /dev/zero never ends. In a child
        // with a time limit such a load fails the test instead of stopping the whole run.
        const support::ChildOutcome outcome = support::RunInChild(
            [&folder] {
                engine::LogCapture log;
                SaveStore store(folder.Path(), SaveTest::TestSettings());
                PlayerSaveData& player = store.Get<PlayerSaveData>();
                player.Money = 5;
                // The child's memory is lost to the parent, so the result and the log travel in
                // this one string: the outcome on the first line, then the log lines.
                std::string lines = store.Store(&player) ? "saved\n" : "not saved\n";
                for (const std::string& line : log.Lines()) {
                    lines += line + "\n";
                }
                return lines;
            },
            std::chrono::seconds(1));
        ASSERT_TRUE(outcome.Finished) << c.Name << ": the load did not end within a second";
        // rfind with position 0 looks only at the start, so this reads as "begins with saved" and
        // does not accept "not saved".
        EXPECT_EQ(outcome.Output.rfind("saved\n", 0), 0u) << c.Name << ": " << outcome.Output;
        const std::string reported = main.string().append("' ").append(c.Reason);
        EXPECT_NE(outcome.Output.find(reported), std::string::npos) << outcome.Output;
        EXPECT_EQ(outcome.Output.find("is empty"), std::string::npos) << outcome.Output;
        EXPECT_TRUE(folder.Names().contains("PlayerSaveData.json.damaged-1")) << c.Name;
        // Decodes the bytes directly instead of loading through a store, so no recovery can hide a
        // main file that was not written.
        EXPECT_EQ(SaveStore::DecodeRecord<PlayerSaveData>(SaveTest::ReadBytes(main), SaveTest::TestSettings()).Money, 5) << c.Name;
    }
}

// -----------------------------------------------------------------------------------------
// Links and the file-size limit

TEST_F(SaveStoreTest, PlantedLinksNeverRedirectASave)
{
    const SaveTest::Folder elsewhere;
    const std::filesystem::path victim = elsewhere / "victim.txt";
    // A file outside the save folder, with known text: any write that follows one of the links
    // below would change it.
    SaveTest::WriteBytes(victim, "victim");
    SaveStore first(m_Folder.Path(), SaveTest::TestSettings());
    first.Get<PlayerSaveData>().Money = 1;
    ASSERT_TRUE(first.Store(&first.Get<PlayerSaveData>()));
    // These are the names a save writes to or replaces besides the main file. After one save there
    // may be no such file yet; remove then just returns false.
    for (const char* name : {"PlayerSaveData.json.tmp", "PlayerSaveData.json.bak.tmp", "PlayerSaveData.json.bak"}) {
        std::filesystem::remove(m_Folder / name);
        std::filesystem::create_symlink(victim, m_Folder / name);
    }
    SaveStore store(m_Folder.Path(), SaveTest::TestSettings());
    PlayerSaveData& player = store.Get<PlayerSaveData>();
    // Two saves are needed: the first must cope with the planted links, and the second shows that
    // the backup is a working one again, holding 2 while the file holds 3.
    for (int money = 2; money <= 3; ++money) {
        player.Money = money;
        EXPECT_TRUE(store.Store(&player));
    }
    EXPECT_EQ(SaveTest::ReadBytes(victim), "victim");
    EXPECT_EQ(ReadBack<PlayerSaveData>().Money, 3);
    EXPECT_EQ(SaveStore::DecodeRecord<PlayerSaveData>(FileText("PlayerSaveData.json.bak"), SaveTest::TestSettings()).Money, 2);
}

// A browser's file system has no hard links: the backup is then a copy, and the save file and
// its backup hold the very bytes they hold where links work.
TEST_F(SaveStoreTest, WhereLinksAreRefusedEachSaveStillKeepsThePreviousFileAsBackup)
{
    // Runs once where hard links work and once where they are refused, so both folders see the
    // same two saves. It returns text because a child can hand back nothing else.
    const auto saveTwice = [](const std::filesystem::path& folder) {
        SaveStore store(folder, SaveTest::TestSettings());
        PlayerSaveData& player = store.Get<PlayerSaveData>();
        for (int money : {111, 222}) {
            player.Money = money;
            if (!store.Store(&player)) {
                return std::string("not stored");
            }
        }
        return std::string("stored");
    };
    const SaveTest::Folder linked;
    ASSERT_EQ(saveTwice(linked.Path()), "stored");

    const std::filesystem::path folder = m_Folder.Path();
    const support::ChildOutcome outcome = support::RunInChild(
        [&folder, &saveTwice]() -> std::string {
            // A seccomp filter cannot be taken off a process again, so it is set only in the
            // child. Refused links fail with the error code given here.
            if (!support::RefuseHardLinks(EMLINK)) {
                return "no seccomp filter";
            }
            engine::LogCapture log;
            const std::string result = saveTwice(folder);
            // A save that succeeds but gives up its backup adds to the text and so fails the
            // comparison with "stored".
            return log.Contains("No backup") ? result + ", without a backup" : result;
        },
        std::chrono::seconds(10));
    ASSERT_TRUE(outcome.Finished);
    EXPECT_EQ(outcome.Output, "stored");
    EXPECT_EQ(m_Folder.Names(), (std::set<std::string>{"PlayerSaveData.json", "PlayerSaveData.json.bak"}));
    for (const std::string name : {"PlayerSaveData.json", "PlayerSaveData.json.bak"}) {
        // Comparing with the folder where links worked is possible because equal records give
        // equal bytes.
        EXPECT_EQ(FileText(name), SaveTest::ReadBytes(linked / name)) << name;
    }
    EXPECT_EQ(SaveStore::DecodeRecord<PlayerSaveData>(FileText("PlayerSaveData.json.bak"), SaveTest::TestSettings()).Money,
              111);
    EXPECT_EQ(ReadBack<PlayerSaveData>().Money, 222);
}

// A browser keeps a file only once it is copied to its storage: each save file written asks
// for that copy, and a write that failed asks for none.
TEST_F(SaveStoreTest, EverySaveFileWrittenAsksForItsFilesToBeKept)
{
    SaveStore store(m_Folder.Path(), SaveTest::TestSettings());
    PlayerSaveData& player = store.Get<PlayerSaveData>();
    // The counter belongs to the whole process and may already have counted other tests, so only
    // the difference from here on matters.
    std::uint64_t asked = engine::PersistentFiles::Requests();
    for (int money = 1; money <= 2; ++money) {
        player.Money = money;
        ASSERT_TRUE(store.Store(&player));
        // Exactly one more per save, although the second save also produces a backup.
        EXPECT_EQ(engine::PersistentFiles::Requests(), ++asked) << "save " << money;
    }
    {
        const support::FileSizeLimit full(0);
        EXPECT_FALSE(store.Store(&player));
    }
    EXPECT_EQ(engine::PersistentFiles::Requests(), asked) << "a failed write asked for a copy";

    // A save restored from its backup is written back at once, and kept like any other.
    std::filesystem::remove(PlayerFile());
    SaveStore restoring(m_Folder.Path(), SaveTest::TestSettings());
    // The two good saves left 2 in the file and 1 in the backup. Finding 2 here means the failed
    // save had already made the current file the backup before its own write failed.
    EXPECT_EQ(restoring.Get<PlayerSaveData>().Money, 2);
    EXPECT_EQ(engine::PersistentFiles::Requests(), asked + 1) << "the restored file asked for no copy";
}

TEST_F(SaveStoreTest, AWriteOverTheFileSizeLimitKeepsTheProgressInMemoryAndLeavesNoStrayFile)
{
    {
        // This store ends with the block, so the child starts from the files alone, both holding
        // 10.
        SaveStore store(m_Folder.Path(), SaveTest::TestSettings());
        PlayerSaveData& player = store.Get<PlayerSaveData>();
        player.Money = 10;
        ASSERT_TRUE(store.Store(&player));
        ASSERT_TRUE(store.Store(&player));  // and its backup
    }
    const std::filesystem::path folder = m_Folder.Path();
    const support::ChildOutcome outcome = support::RunInChild(
        [&folder] {
            engine::LogCapture log;
            SaveStore store(folder, SaveTest::TestSettings());
            PlayerSaveData& player = store.Get<PlayerSaveData>();
            player.Money = 20;
            // Declared after the load, so it hits only the write. It covers all that follows in
            // the child, which therefore writes no further files and only builds its answer.
            const support::FileSizeLimit limit(16);  // far below one save file
            const bool saved = store.Store(&player);
            return std::string(saved ? "saved" : "not saved") + " with " + std::to_string(store.Get<PlayerSaveData>().Money) +
                   (log.Contains("the progress stays in memory") ? ", kept in memory" : "");
        },
        std::chrono::seconds(5));
    ASSERT_TRUE(outcome.Finished);
    // A write past the file-size limit raises a signal that ends a process by default, so a save
    // could take the game down instead of just failing.
    EXPECT_FALSE(outcome.Signalled) << "the file-size signal ended the game";
    EXPECT_EQ(outcome.Output, "not saved with 20, kept in memory");
    // No .tmp file may remain: the part written before the limit was reached has to be removed
    // again.
    EXPECT_EQ(m_Folder.Names(), (std::set<std::string>{"PlayerSaveData.json", "PlayerSaveData.json.bak"}));
    EXPECT_EQ(ReadBack<PlayerSaveData>().Money, 10);
    EXPECT_EQ(SaveStore::DecodeRecord<PlayerSaveData>(FileText("PlayerSaveData.json.bak"), SaveTest::TestSettings()).Money, 10);
}

// -----------------------------------------------------------------------------------------
// Kills while recovering from the backup

// The child loads (recovering from the backup the parent left it), then saves ever higher
// progress and acknowledges each save that returned through the pipe; it is killed at a
// random moment. Each round the parent first breaks the file in one of three ways (or
// leaves it), so the kill falls into the recovery as often as into the saves.
TEST_F(SaveStoreTest, AKillWhileRecoveringFromTheBackupAlwaysLeavesTheLastAcknowledgedProgress)
{
    std::mt19937 random(20270119);
    // The progress the folder must still hold at the least. It rises with each acknowledgement and
    // falls back to the backup's value when the test breaks the main file.
    int acknowledged = 0;
    for (int round = 0; round < 120; ++round) {
        // Breaks the file only when a backup exists too; without one there would be nothing to
        // recover and the checks below could not hold.
        if (std::filesystem::exists(PlayerFile()) && std::filesystem::exists(m_Folder / "PlayerSaveData.json.bak")) {
            // The broken file replaces the old one (rename), as damage from outside would: the
            // backup may share the old file's data through a hard link and must stay intact.
            const std::string text = FileText("PlayerSaveData.json");
            const std::filesystem::path broken = m_Folder / "broken";
            // In turn the file is cut to half, removed, emptied and left alone. Removing and
            // leaving it create no replacement, which is why the rename below checks for one
            // first.
            switch (round % 4) {
            case 0: SaveTest::WriteBytes(broken, text.substr(0, text.size() / 2)); break;
            case 1: std::filesystem::remove(PlayerFile()); break;
            case 2: SaveTest::WriteBytes(broken, ""); break;
            default: break;
            }
            if (std::filesystem::exists(broken)) {
                std::filesystem::rename(broken, PlayerFile());
            }
            if (round % 4 != 3) {
                // Breaking the file took its progress: what is left to keep is the backup's.
                acknowledged = SaveStore::DecodeRecord<PlayerSaveData>(FileText("PlayerSaveData.json.bak"), SaveTest::TestSettings()).Money;
            }
        }
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ends[0]);
            spdlog::set_level(spdlog::level::off);
            SaveStore store(m_Folder.Path(), SaveTest::TestSettings());
            PlayerSaveData& player = store.Get<PlayerSaveData>();
            for (;;) {
                player.Money += 1;
                player.GameLevel = player.Money;
                // Acknowledges only after the save has returned true, so a number in the pipe
                // stands for progress already on disk. A write this small goes into a pipe whole,
                // so the parent never reads half a number.
                if (store.Store(&player)) {
                    (void)!::write(ends[1], &player.Money, sizeof player.Money);
                }
            }
        }
        ::close(ends[1]);
        int money = 0;
        if (round % 2 == 1) {
            // Every other round the kill waits for the first save, so that progress grows
            // however slow the machine; the other rounds mostly kill during the recovery.
            ASSERT_EQ(::read(ends[0], &money, sizeof money), static_cast<ssize_t>(sizeof money)) << "round " << round;
            acknowledged = std::max(acknowledged, money);
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 4000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        // Collects what the child acknowledged up to its death. The loop ends because the child is
        // gone and the parent closed its own write end; with either end still open, the last read
        // would block.
        while (::read(ends[0], &money, sizeof money) == static_cast<ssize_t>(sizeof money)) {
            acknowledged = std::max(acknowledged, money);
        }
        ::close(ends[0]);

        engine::LogCapture log;
        const auto player = ReadBack<PlayerSaveData>();
        // Unlike in the plain kill test, log lines about a recovery are fine here; only the loss
        // of all progress is not.
        EXPECT_FALSE(log.Contains("first-launch values")) << "round " << round;
        EXPECT_GE(player.Money, acknowledged) << "round " << round;
        // The kill can fall between a finished save and its acknowledgement, so the file may be
        // one ahead: after an acknowledged 7 both 7 and 8 are right, 9 is not.
        EXPECT_LE(player.Money, acknowledged + 1) << "round " << round;
        // A kill before the very first save leaves Money at 0, which goes with level 1 and not 0.
        EXPECT_EQ(player.GameLevel, std::max(player.Money, 1)) << "round " << round;
        // Takes over what was really found, since a save that landed without being acknowledged
        // counts from now on.
        acknowledged = player.Money;
    }
    // Guards against a run in which no child ever got as far as saving, where the checks above
    // would pass without testing anything.
    EXPECT_GT(acknowledged, 0);
    for (const std::string& name : m_Folder.Names()) {
        // A kill in the middle of a write can strand a temporary file. Only the parent's load runs
        // after the last kill, so that load must not leave one behind.
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name << " was left behind";
    }
}

}  // namespace

// -----------------------------------------------------------------------------------------
// A move between the grid and a gun cut short by a kill

namespace {

// The files as a kill leaves them after the grid's write of a move and before the gun's:
// the crate of cell 4 (level 3) left the grid for slot 1 of gun 2, which the gun file does
// not show yet; slot 0 keeps its level 2.
void WriteCutShortFit(const std::filesystem::path& folder)
{
    // Returns void because ASSERT_TRUE leaves the function with a plain return; a failure here
    // ends the helper but not the test that called it.
    SaveStore store(folder, SaveTest::TestSettings());
    GunBuildSaveData& guns = store.Get<GunBuildSaveData>();
    guns.GetGunSaveData(2).SetAttachmentLevel(0, 2);
    guns.GetGunSaveData(2).SetAttachmentLevel(1, 0);
    // Stored before the grid record, and with slot 1 still at 0, so the gun file lags behind the
    // move.
    ASSERT_TRUE(store.Store(&guns));
    SupplySaveData& supply = store.Get<SupplySaveData>();
    supply.SetGridAttachmentItemData(3, AttachmentSaveData{1});
    supply.SetGridAttachmentItemData(4, std::nullopt);
    // The arguments are gun, slot and level. Both slots are noted as they should be after the
    // move: slot 0 is already right in the gun file, slot 1 is the one to be repaired.
    supply.NotePendingFit(2, 0, 2);
    supply.NotePendingFit(2, 1, 3);
    ASSERT_TRUE(store.Store(&supply));
}

}  // namespace

TEST_F(SaveStoreTest, ACutShortFitIsFinishedWhicheverRecordIsLoadedFirst)
{
    for (const bool gunFirst : {false, true}) {
        SCOPED_TRACE(gunFirst ? "gun record first" : "supply record first");
        // Also resets the folder for the second pass, where the first one has left the finished
        // move: slot 1 goes back to 0 and the fit is noted again.
        WriteCutShortFit(m_Folder.Path());
        // Started after the helper, so that only messages of the load under test are seen.
        engine::LogCapture log;
        SaveStore store(m_Folder.Path(), SaveTest::TestSettings());
        // Decides which record is loaded first. Either request has to lead to the same end, as the
        // game may ask for the two in any order.
        GunBuildSaveData* guns = gunFirst ? &store.Get<GunBuildSaveData>() : nullptr;
        const SupplySaveData& supply = store.Get<SupplySaveData>();
        // Asked for again in both cases; when the gun record came first, this is the same cached
        // object.
        guns = &store.Get<GunBuildSaveData>();
        EXPECT_EQ(guns->GetGunSaveData(2).GetAttachmentLevel(1), 3) << "the crate is in the slot";
        EXPECT_EQ(guns->GetGunSaveData(2).GetAttachmentLevel(0), 2);
        EXPECT_EQ(supply.GetGridAttachmentItemData(4), std::nullopt) << "and not on the grid";
        EXPECT_FALSE(supply.HasPendingFit());
        EXPECT_TRUE(log.Contains("lacked the last move of gun 2")) << "the repair is told";

        // Both files now hold the finished move: the next start has nothing to settle.
        EXPECT_EQ(ReadBack<GunBuildSaveData>().GetGunSaveData(2).GetAttachmentLevel(1), 3);
        EXPECT_FALSE(ReadBack<SupplySaveData>().HasPendingFit());
    }
}

TEST_F(SaveStoreTest, AFitTheGunFileAlreadyShowsIsOnlyCleared)
{
    WriteCutShortFit(m_Folder.Path());
    {
        SaveStore store(m_Folder.Path(), SaveTest::TestSettings());
        GunBuildSaveData guns = store.Get<GunBuildSaveData>();  // settled: the gun write of the move
    }
    // The kill came after the gun's write: the grid file still carries the fit.
    {
        SaveStore store(m_Folder.Path(), SaveTest::TestSettings());
        // A copy, so the note is added outside the store and reaches the file only through the
        // Store call. The gun file already shows level 3 in slot 1, just what is noted here.
        SupplySaveData supply = store.Get<SupplySaveData>();
        supply.NotePendingFit(2, 1, 3);
        ASSERT_TRUE(store.Store(&supply));
    }
    // Taken before the load under test, to compare the gun file with afterwards.
    const std::string gunFile = FileText("GunBuildSaveData.json");
    engine::LogCapture log;
    SaveStore store(m_Folder.Path(), SaveTest::TestSettings());
    EXPECT_FALSE(store.Get<SupplySaveData>().HasPendingFit());
    EXPECT_EQ(store.Get<GunBuildSaveData>().GetGunSaveData(2).GetAttachmentLevel(1), 3);
    EXPECT_EQ(FileText("GunBuildSaveData.json"), gunFile) << "nothing to write into the gun file";
    EXPECT_FALSE(log.Contains("lacked")) << "nothing was missing";
}

TEST_F(SaveStoreTest, AGridFileFromBeforePendingFitsLoadsWithoutOne)
{
    // Written by hand without any member for pending fits. Its absence must read as none, and the
    // rest of the record must load as usual.
    SaveTest::WriteBytes(m_Folder / "SupplySaveData.json",
                         SimpleAESEncryption::AESEncryption(
                             "{\n  \"BuyTimes\": 3,\n  \"CurrentLevel\": 2,\n  \"GridAttachmentItems\": {\"0\": {\"Level\": 2}}\n}",
                             SaveTest::TestSettings()));
    engine::LogCapture log;
    SaveStore store(m_Folder.Path(), SaveTest::TestSettings());
    const SupplySaveData& supply = store.Get<SupplySaveData>();
    EXPECT_FALSE(supply.HasPendingFit());
    EXPECT_EQ(supply.GetGridAttachmentItemData(0), AttachmentSaveData{2});
    // With no fit to settle, loading the grid must not invent gun progress: the gun record equals
    // a default one.
    EXPECT_EQ(store.Get<GunBuildSaveData>(), GunBuildSaveData{}) << "no gun file: nothing was made up";
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

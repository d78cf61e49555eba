// The safe-replace unit on real files, on a local file system and on a real FUSE mount (where
// the exclusive rename and nameless files are refused): one table of what can be found at the
// name, and what can happen to it while the new content is written.
#include "common/safe_replace.h"
#include "support/fuse_mount.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using vexo::ReplaceFault;
using vexo::ReplaceStatus;
using vexo::SafeReplace;

// Three distinct texts, so each check can tell whose content ended up at the name: the file that
// was there before, the replacement, or a concurrent writer's.
constexpr const char *kOld = "old content";
constexpr const char *kNew = "the new content";
constexpr const char *kTheirs = "somebody else's";
// Computed once, at static initialization. Only root may give a file to another owner, so the rows
// that chown, and the ownership checks, run only when this is true.
const bool kRoot = geteuid() == 0;

// Creates or truncates the file, then sets the mode with chmod, so the file gets exactly the mode
// asked for rather than one reduced by the umask.
void writeFile(const fs::path &path, const std::string &text, mode_t mode = 0644)
{
    // The temporary stream is flushed and closed at the end of this full expression, before chmod
    // runs.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    chmod(path.c_str(), mode);
}

// Reads the whole file as raw bytes. A missing file yields an empty string, which fails every
// content check.
std::string readFile(const fs::path &path)
{
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), {}};
}

// Masks off the file-type bits and keeps the permission, setuid, setgid and sticky bits, so a
// result compares directly with 0640. If stat fails, info stays zeroed and 0 is returned.
mode_t modeOf(const fs::path &path)
{
    struct stat info = {};
    stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

// Forks a child that exits at once and reaps it, so the returned pid names a process that has
// already ended.
pid_t endedProcess()
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(0);
    // Reaping removes the zombie, so the pid is not even held by an unreaped child.
    waitpid(pid, nullptr, 0);
    return pid;
}

// What a row works on: its own folder, and a file kept open by "another process".
struct Scene
{
    // The folder whose paths the unit is given. On Fuse rows it lies under the mount; on Local
    // rows it is the same path as real.
    fs::path dir;
    fs::path real; // the same folder, not through FUSE, whose caches may lag behind a hard link
    // A descriptor the row itself holds open for writing, standing for another process. -1 means
    // none; the destructor closes it when the row ends.
    int writer = -1;
    // leftovers() skips these names, and DeadOwnersLeftoversGo checks that each of them still
    // exists.
    std::vector<std::string> planted; // names of ours that must stay
    ~Scene()
    {
        if (writer >= 0)
            close(writer);
    }
};

// The stage at which a row expects the replace to fail, compared by the test's expect lambda. None
// means every stage must succeed.
enum class Step
{
    None,
    Plan,
    HoldOffWriters,
    Commit
};

// One table row. before prepares the folder. given is the name passed to plan. meanwhile runs
// after the new content is written and before commit. fault is expected at failsAt. check inspects
// the folder through real afterwards.
struct Row
{
    const char *name;
    std::function<void(Scene &)> before;
    // nullptr stands for the 255-character name the test builds itself.
    const char *given; // relative to the row's folder
    // Defaults let rows with no race, no expected fault and no check leave off their tail fields.
    std::function<void(Scene &)> meanwhile = {};
    Step failsAt = Step::None;
    ReplaceFault fault = ReplaceFault::None;
    std::function<void(Scene &)> check = {};
};

void oldFile(Scene &scene)
{
    writeFile(scene.dir / "out.txt", kOld);
}

// Reads through real, so a refused replace is judged by what is stored, not by what FUSE may still
// show.
void keepsOld(Scene &scene)
{
    EXPECT_EQ(readFile(scene.real / "out.txt"), kOld);
}

void hasNew(Scene &scene)
{
    EXPECT_EQ(readFile(scene.real / "out.txt"), kNew);
}

// Fills the folder with ".vexo-" names. The file and folder named after the ended pid, with the
// a1B2c3 and d1R2x3 suffixes, are not in planted, so the final leftovers check demands that they
// are gone. Everything in planted must remain.
void plantLeftovers(Scene &scene)
{
    const std::string dead = std::to_string(endedProcess());
    const std::string own = std::to_string(getpid());
    writeFile(scene.dir / (".vexo-" + dead + "-a1B2c3"), "left by a killed run");
    // The dead run's folder is 0700 and holds a file, so removing it means removing its contents
    // as well.
    fs::create_directory(scene.dir / (".vexo-" + dead + "-d1R2x3"));
    chmod((scene.dir / (".vexo-" + dead + "-d1R2x3")).c_str(), 0700);
    writeFile(scene.dir / (".vexo-" + dead + "-d1R2x3") / "out.flv", "half a conversion");
    // Ours while we run, a name not of ours, a folder open to others, a link.
    scene.planted = {".vexo-" + own + "-a1B2c3", ".vexo-" + dead + "-notours",
                     ".vexo-" + dead + "-open00", ".vexo-" + dead + "-link00"};
    writeFile(scene.dir / scene.planted[0], "being written");
    writeFile(scene.dir / scene.planted[1], "a file of the user's");
    fs::create_directory(scene.dir / scene.planted[2]);
    chmod((scene.dir / scene.planted[2]).c_str(), 0755);
    fs::create_symlink("out.txt", scene.dir / scene.planted[3]);
    // As root only, a file given to another owner joins the names that must survive.
    if (kRoot) {
        scene.planted.push_back(".vexo-" + dead + "-other0");
        writeFile(scene.dir / scene.planted.back(), "another user's");
        // An ASSERT inside this helper returns from the helper only; the test then goes on.
        ASSERT_EQ(chown((scene.dir / scene.planted.back()).c_str(), 12345, 12345), 0);
    }
}

// Each row runs twice, once on the local folder and once through FUSE (see allCases). Rows without
// a check rely only on the fault expectations and the leftovers check.
const Row kRows[] = {
    {"NewName",
     {},
     "out.txt",
     {},
     Step::None,
     ReplaceFault::None,
     [](Scene &s) {
         hasNew(s);
         EXPECT_EQ(modeOf(s.real / "out.txt"), 0644u); // the umask's
     }},
    {"OverAFileKeepingModeAndOwner",
     [](Scene &s) {
         // 0640 differs from the umask-derived 0644, so a kept mode can be told apart from a
         // freshly created file's mode.
         writeFile(s.dir / "out.txt", kOld, 0640);
         if (kRoot) {
             // An owner other than the runner, which only root can set.
             ASSERT_EQ(chown((s.dir / "out.txt").c_str(), 12345, 23456), 0);
         }
     },
     "out.txt",
     {},
     Step::None,
     ReplaceFault::None,
     [](Scene &s) {
         hasNew(s);
         EXPECT_EQ(modeOf(s.real / "out.txt"), 0640u);
         struct stat info = {};
         stat((s.real / "out.txt").c_str(), &info);
         // Ownership is compared only as root, because only then was it changed.
         if (kRoot) {
             EXPECT_EQ(info.st_uid, 12345u);
             EXPECT_EQ(info.st_gid, 23456u);
         }
     }},
    {"ThroughASymbolicLink",
     [](Scene &s) {
         // The target has mode 0600. The check expects the new content and that mode in real.txt,
         // while link.txt stays a link with the same target text.
         writeFile(s.dir / "real.txt", kOld, 0600);
         fs::create_symlink("real.txt", s.dir / "link.txt");
     },
     "link.txt",
     {},
     Step::None,
     ReplaceFault::None,
     [](Scene &s) {
         // ASSERT, so that read_symlink is never called on something that is not a link.
         ASSERT_TRUE(fs::is_symlink(s.real / "link.txt"));
         EXPECT_EQ(fs::read_symlink(s.real / "link.txt"), "real.txt");
         EXPECT_EQ(readFile(s.real / "real.txt"), kNew);
         EXPECT_EQ(modeOf(s.real / "real.txt"), 0600u);
     }},
    {"DanglingLinkGetsItsTargetMade",
     [](Scene &s) {
         // The link's target does not exist yet but its folder does. The row expects the file to
         // be made at sub/made.txt and the link kept.
         fs::create_directory(s.dir / "sub");
         fs::create_symlink("sub/made.txt", s.dir / "link.txt");
     },
     "link.txt",
     {},
     Step::None,
     ReplaceFault::None,
     [](Scene &s) {
         EXPECT_TRUE(fs::is_symlink(s.real / "link.txt"));
         EXPECT_EQ(readFile(s.real / "sub" / "made.txt"), kNew);
     }},
    {"LinksThatLoop",
     [](Scene &s) {
         // a.txt leads to b.txt and back, so resolving never ends; the row expects CannotFollow
         // from plan.
         fs::create_symlink("b.txt", s.dir / "a.txt");
         fs::create_symlink("a.txt", s.dir / "b.txt");
     },
     "a.txt",
     {},
     Step::Plan,
     ReplaceFault::CannotFollow},
    {"HardLinksStayOneFile",
     [](Scene &s) {
         oldFile(s);
         // Both names share one inode. The check expects them still equivalent, with a link count
         // of 2, and the new text seen through other.txt, so the content must land in that same
         // inode.
         fs::create_hard_link(s.dir / "out.txt", s.dir / "other.txt");
     },
     "out.txt",
     {},
     Step::None,
     ReplaceFault::None,
     [](Scene &s) {
         EXPECT_TRUE(fs::equivalent(s.real / "out.txt", s.real / "other.txt"));
         EXPECT_EQ(fs::hard_link_count(s.real / "out.txt"), 2u);
         EXPECT_EQ(readFile(s.real / "other.txt"), kNew);
     }},
    {"ReadOnlyEvenForRoot",
     [](Scene &s) {
         // Root could write past the 0444 bits, yet the row expects a ReadOnly refusal at plan,
         // with both the content and the mode left untouched.
         writeFile(s.dir / "out.txt", kOld, 0444);
         if (kRoot) { // someone else's, as root sees it
             ASSERT_EQ(chown((s.dir / "out.txt").c_str(), 12345, 12345), 0);
         }
     },
     "out.txt",
     {},
     Step::Plan,
     ReplaceFault::ReadOnly,
     [](Scene &s) {
         keepsOld(s);
         EXPECT_EQ(modeOf(s.real / "out.txt"), 0444u);
     }},
    {"MadeReadOnlyMeanwhile", oldFile, "out.txt",
     [](Scene &s) { chmod((s.dir / "out.txt").c_str(), 0444); }, Step::Commit,
     ReplaceFault::ReadOnly, keepsOld},
    {"NameTakenMeanwhile",
     {},
     "out.txt",
     [](Scene &s) { writeFile(s.dir / "out.txt", kTheirs); },
     Step::Commit,
     ReplaceFault::Appeared,
     [](Scene &s) { EXPECT_EQ(readFile(s.real / "out.txt"), kTheirs); }},
    {"ReplacedMeanwhile", oldFile, "out.txt",
     [](Scene &s) {
         // Written under another name and renamed over, so out.txt becomes a different, already
         // complete file. Commit is expected to report Changed and to leave theirs in place.
         writeFile(s.dir / "theirs.txt", kTheirs);
         fs::rename(s.dir / "theirs.txt", s.dir / "out.txt");
     },
     Step::Commit, ReplaceFault::Changed,
     [](Scene &s) { EXPECT_EQ(readFile(s.real / "out.txt"), kTheirs); }},
    {"AFolder",
     [](Scene &s) { fs::create_directory(s.dir / "out.txt"); },
     "out.txt",
     {},
     Step::Plan,
     ReplaceFault::IsFolder},
    {"AFifo",
     [](Scene &s) { ASSERT_EQ(mkfifo((s.dir / "out.txt").c_str(), 0644), 0); },
     "out.txt",
     {},
     Step::Plan,
     ReplaceFault::NotRegular},
    {"NameAtTheSystemsLimit",
     [](Scene &s) { writeFile(s.dir / (std::string(251, 'n') + ".txt"), kOld); },
     nullptr,
     {},
     Step::None,
     ReplaceFault::None,
     [](Scene &s) { EXPECT_EQ(readFile(s.real / (std::string(251, 'n') + ".txt")), kNew); }},
    {"OpenForWritingElsewhere",
     [](Scene &s) {
         // The open is held in scene.writer for the whole row. The row expects holdOffWriters to
         // refuse with BeingWritten and the old content to stay.
         oldFile(s);
         s.writer = open((s.dir / "out.txt").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
         ASSERT_GE(s.writer, 0);
     },
     "out.txt",
     {},
     Step::HoldOffWriters,
     ReplaceFault::BeingWritten,
     keepsOld},
    {"OpenedForWritingMeanwhile", oldFile, "out.txt",
     [](Scene &s) {
         // Not blocking: the open starts the lease's break and fails at once.
         const int fd = open((s.dir / "out.txt").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
         // The open failing is the only sign that something held off writers during the window.
         EXPECT_LT(fd, 0) << "no lease was held";
         if (fd >= 0)
             close(fd);
     },
     Step::Commit, ReplaceFault::BeingWritten, keepsOld},
    {"DeadOwnersLeftoversGo",
     plantLeftovers,
     "out.txt",
     {},
     Step::None,
     ReplaceFault::None,
     [](Scene &s) {
         // symlink_status looks at each entry itself, so the planted link counts as present
         // without being followed.
         hasNew(s);
         for (const auto &name : s.planted)
             EXPECT_TRUE(fs::exists(fs::symlink_status(s.real / name))) << name;
     }},
};

// Selects which path the unit is given: a plain local folder or the FUSE mount.
enum class Drive
{
    Local,
    Fuse
};

// row points into kRows, whose static storage outlives every case.
struct Case
{
    const Row *row;
    Drive drive;
};

// gtest uses this to print a parameter. Only the row name is printed; the drive appears in the
// test name's prefix.
void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.row->name;
}

class SafeReplaceTest : public testing::TestWithParam<Case>
{
public:
    // umask 022 makes new files 0666 & ~022 = 0644, the mode NewName expects. Local rows use
    // base/local; FUSE rows go through base/fuse, which mirrors base/source.
    static void SetUpTestSuite()
    {
        umask(022);
        // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array.
        char pattern[] = "/tmp/safe-replace-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        s_base = pattern;
        s_fuse = std::make_unique<test_support::FuseMount>(s_base / "source", s_base / "fuse");
    }
    static void TearDownTestSuite()
    {
        // The mount helper is destroyed before the tree under it is removed.
        s_fuse.reset();
        fs::remove_all(s_base);
    }

protected:
    static inline fs::path s_base;
    static inline std::unique_ptr<test_support::FuseMount> s_fuse;
};

// Names of ours left in the folder, but for those planted by the row.
std::vector<std::string> leftovers(const Scene &scene)
{
    // An entry counts only if its name begins with ".vexo-" (rfind from position 0 is a prefix
    // test) and the row did not plant it. Entries are listed through real.
    std::vector<std::string> found;
    for (const auto &entry : fs::directory_iterator(scene.real)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(".vexo-", 0) == 0 &&
            std::find(scene.planted.begin(), scene.planted.end(), name) == scene.planted.end())
            found.push_back(name);
    }
    return found;
}

TEST_P(SafeReplaceTest, replacesOrRefuses)
{
    const Row &row = *GetParam().row;
    const bool fuse = GetParam().drive == Drive::Fuse;
    // When the mount could not be made, every Fuse row is skipped with the mount's reason.
    if (fuse && !s_fuse->mounted())
        GTEST_SKIP() << s_fuse->whyNot() << "; the FUSE rows are not tried";
    Scene scene;
    // Each row gets a folder named after it, so rows never share names. On Fuse rows real is the
    // same folder under source.
    scene.dir = (fuse ? s_base / "fuse" : s_base / "local") / row.name;
    scene.real = (fuse ? s_base / "source" : s_base / "local") / row.name;
    fs::create_directories(scene.dir);
    if (row.before)
        row.before(scene);
    // A null given stands for 251 'n' characters plus ".txt", which is 255 characters and matches
    // the name that row writes in before.
    const std::string given =
        (scene.dir / (row.given ? row.given : std::string(251, 'n') + ".txt")).string();

    // At the row's failsAt step the status must carry the expected fault and a nonzero errno; at
    // any other step it must be ok. Returning ok stops the && chain and the later steps at the
    // first failure.
    const auto expect = [&](Step step, ReplaceStatus status) {
        if (row.failsAt == step) {
            EXPECT_EQ(status.fault, row.fault);
            EXPECT_NE(status.error, 0);
        } else {
            EXPECT_TRUE(status.ok())
                << "fault " << int(status.fault) << ": " << std::strerror(status.error);
        }
        return status.ok();
    };
    {
        // The inner scope destroys the SafeReplace before check and leftovers look at the folder.
        SafeReplace file;
        if (expect(Step::Plan, file.plan(given)) &&
            expect(Step::HoldOffWriters, file.holdOffWriters())) {
            // createFile and write are not stages a row can fail at, so they must succeed whenever
            // plan and holdOffWriters did.
            ASSERT_TRUE(file.createFile().ok());
            ASSERT_TRUE(file.write(kNew, std::strlen(kNew)).ok());
            // The race lands here: the new content is complete and commit has not yet run.
            if (row.meanwhile)
                row.meanwhile(scene);
            expect(Step::Commit, file.commit());
        }
    }
    if (row.check)
        row.check(scene);
    // Run for every row, whether it succeeded or was refused.
    EXPECT_EQ(leftovers(scene), std::vector<std::string>{});
}

std::vector<Case> allCases()
{
    // All Local cases come first, then all Fuse cases, each holding a pointer to its row.
    std::vector<Case> cases;
    for (const Drive drive : {Drive::Local, Drive::Fuse})
        for (const Row &row : kRows)
            cases.push_back({&row, drive});
    return cases;
}

// Test names become Local_<row> or Fuse_<row>; row names hold only identifier characters.
INSTANTIATE_TEST_SUITE_P(Table, SafeReplaceTest, testing::ValuesIn(allCases()),
                         [](const auto &info) {
                             return std::string(info.param.drive == Drive::Fuse ? "Fuse_"
                                                                                : "Local_") +
                                    info.param.row->name;
                         });

} // namespace

// Two copies of the game on one data folder: the first owns the save for its whole
// run, the second plays without saving and says so.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "store_fixture.h"

namespace furrow {
namespace {

namespace fs = std::filesystem;
using testing::RawDb;
using testing::StoreTest;

constexpr const char* kRunningElsewhere =
    "The game is already running on this save: progress made here won't be saved";

// A copy of the game in a process of its own, driven one step at a time through a pipe.
class GameCopy {
public:
    explicit GameCopy(const fs::path& dir) {
        int down[2], up[2];
        if (pipe(down) != 0 || pipe(up) != 0) ADD_FAILURE() << "pipe";
        pid_ = fork();
        if (pid_ == 0) {
            close(down[1]);
            close(up[0]);
            serve(dir, down[0], up[1]);
            _exit(0);
        }
        close(down[0]);
        close(up[1]);
        to_ = down[1];
        from_ = up[0];
    }
    ~GameCopy() {
        close(to_);
        close(from_);
        int status = 0;
        if (pid_ > 0) waitpid(pid_, &status, 0);
    }
    GameCopy(const GameCopy&) = delete;
    GameCopy& operator=(const GameCopy&) = delete;

    // o: start (answers the store's problem), r: a reward of 200 coins (answers the
    // balance), q: a quiet moment (answers the keys not saved), x: quit.
    std::string ask(char step) {
        if (write(to_, &step, 1) != 1) return "<gone>";
        std::string answer;
        for (char c; read(from_, &c, 1) == 1 && c != '\n';) answer += c;
        return answer;
    }
    void killNine() {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    static void serve(const fs::path& dir, int in, int out) {
        Log log;
        log.setEcho(false);
        std::unique_ptr<Store> store;
        for (char step; read(in, &step, 1) == 1;) {
            std::string answer;
            if (step == 'o') {
                store = Store::open(dir, log);
                answer = store->problem();
            } else if (step == 'r') {
                // As the coin wallet pays a reward: the balance it holds plus 200.
                store->setInt("TotalCoinsEarned", store->getInt("TotalCoinsEarned") + 200);
                answer = std::to_string(store->getInt("TotalCoinsEarned"));
            } else if (step == 'q') {
                store->quietMoment();
                answer = std::to_string(store->unsavedCount());
            } else if (step == 'x') {
                store.reset();
                answer = "closed";
            }
            answer += '\n';
            if (write(out, answer.data(), answer.size()) != static_cast<ssize_t>(answer.size())) _exit(2);
        }
    }

    pid_t pid_ = -1;
    int to_ = -1, from_ = -1;
};

TEST_F(StoreTest, ASecondCopyOfTheGamePlaysWithoutSavingOverTheFirst) {
    open()->setInt("TotalCoinsEarned", 1000);

    GameCopy first(dir_), second(dir_);
    EXPECT_EQ(first.ask('o'), "");
    EXPECT_EQ(second.ask('o'), kRunningElsewhere);
    // Each plays from the balance it read: the second copy's is stale at once.
    EXPECT_EQ(first.ask('r'), "1200");
    EXPECT_EQ(first.ask('r'), "1400");
    EXPECT_EQ(first.ask('x'), "closed");
    // The first copy has gone; the second still never writes what it computed.
    EXPECT_EQ(second.ask('r'), "1200");
    EXPECT_EQ(second.ask('q'), "1");
    EXPECT_EQ(second.ask('x'), "closed");

    RawDb check(db());
    EXPECT_EQ(check.query("SELECT value FROM prefs WHERE key = 'TotalCoinsEarned'"), "1400");
}

TEST_F(StoreTest, AKilledCopyLetsTheNextOneOwnTheSave) {
    {
        GameCopy killed(dir_);
        EXPECT_EQ(killed.ask('o'), "");
        EXPECT_EQ(killed.ask('r'), "200");
        killed.killNine();
    }
    auto store = open();
    EXPECT_EQ(store->problem(), "");
    EXPECT_EQ(store->getInt("TotalCoinsEarned"), 200);
    store->setInt("TotalCoinsEarned", 400);
    EXPECT_EQ(store->unsavedCount(), 0u);
}

TEST_F(StoreTest, ACopyLockedOutReadsTheOwnersLatestWritesAndNeverTakesOver) {
    auto owner = open();
    owner->setInt("coins", 7);  // still only in the owner's WAL
    log_.clear();
    {
        auto second = open();
        EXPECT_EQ(second->problem(), kRunningElsewhere);
        EXPECT_EQ(errorsContaining(kRunningElsewhere), 1);
        EXPECT_EQ(second->getInt("coins"), 7);
        second->setInt("coins", 9);
        owner.reset();
        second->quietMoment();
        EXPECT_EQ(second->problem(), kRunningElsewhere);
        EXPECT_EQ(second->unsavedCount(), 1u);
    }
    EXPECT_EQ(open()->getInt("coins"), 7);
}

}  // namespace
}  // namespace furrow

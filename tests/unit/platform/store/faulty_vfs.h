#pragma once
// A SQLite VFS over the default one whose writes can be made to fail, as they
// do on a full disk: file writes, truncates, syncs and shared-memory maps all
// return the chosen error while a fault is armed.

#include <sqlite3.h>

namespace furrow::testing {

class FaultyVfs {
public:
    static constexpr const char* kName = "furrow-faulty";
    // Registers the VFS on first use.
    static FaultyVfs& get();

    // The next `count` write calls fail; a negative count fails every one until heal().
    void failWrites(int count, int code = SQLITE_FULL, int sysErrno = 28 /* ENOSPC */);
    void heal() { remaining_ = 0; }
    bool failing() const { return remaining_ != 0; }
    // Write calls that were failed since the last failWrites.
    int failed() const { return failed_; }

    // Used by the VFS's file methods.
    bool takeFault();
    int code() const { return code_; }
    int sysErrno() const { return sysErrno_; }

private:
    int remaining_ = 0;
    int code_ = SQLITE_FULL;
    int sysErrno_ = 0;
    int failed_ = 0;
};

}  // namespace furrow::testing

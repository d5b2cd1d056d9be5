// scripts/install-deps while another package manager holds the package lock: it waits,
// with a message, for a bounded time. Run against stand-ins for dpkg-query, apt-get and
// sudo, so that nothing is installed.

#include "tests/support/SourceDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// The status is -1 when the shell could not be started or did not exit normally, for example when
// a signal ended it.
struct Outcome {
    int status;
    std::string output;
};

class InstallDeps : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so it needs a writable string, which then holds the
        // folder's real name.
        std::string pattern = (fs::temp_directory_path() / "rq-deps-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        bin = pattern;
        // Nothing is installed; apt-get fails on the lock `busy` times, then succeeds.
        tool("dpkg-query", "exit 1");
        tool("sudo", "[ \"$1\" = -n ] && shift; exec \"$@\"");
        // The count lives in a file because each call is a new process. n is the number of earlier
        // calls: with BUSY=3, calls one to three see 0, 1 and 2 and exit 100, and the fourth
        // succeeds. Refused calls are logged too.
        tool("apt-get", "n=$(cat \"" + (bin / "calls").string() +
                            "\" 2>/dev/null || echo 0); echo $((n + 1)) >\"" +
                            (bin / "calls").string() + "\"\n" + "echo \"apt-get $*\" >>\"" +
                            (bin / "log").string() + "\"\n" +
                            "if [ \"$n\" -lt \"$BUSY\" ]; then\n" +
                            "  echo 'E: Could not get lock /var/lib/dpkg/lock-frontend. It is "
                            "held by process 4242 (apt)' >&2; exit 100\nfi\nexit 0");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(bin, ec);
    }
    void tool(const std::string& name, const std::string& body) {
        std::ofstream(bin / name) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(bin / name, fs::perms::owner_all);
    }
    Outcome run(int busy, int wait) {
        std::string command =
            "BUSY=" + std::to_string(busy) + " INSTALL_DEPS_LOCK_WAIT=" + std::to_string(wait) +
            " INSTALL_DEPS_LOCK_POLL=0.05 PATH='" + bin.string() + ":" + std::getenv("PATH") +
            "' '" + test::sourceDir() + "/scripts/install-deps' 2>&1";
        Outcome r{-1, {}};
        if (FILE* p = ::popen(command.c_str(), "r")) {
            char buffer[4096];
            // Reads to the end of the output before pclose, so the script cannot block on a full
            // pipe.
            while (size_t n = std::fread(buffer, 1, sizeof buffer, p))
                r.output.append(buffer, n);
            int status = ::pclose(p);
            r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return r;
    }
    fs::path bin;
};

TEST_F(InstallDeps, WaitsForAnotherPackageManagersLockThenInstalls) {
    Outcome r = run(3, 60);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("install-deps: another package manager holds the package lock; "
                            "waiting (up to"),
              std::string::npos)
        << r.output;
    // The first logged call is one that met the lock, so this checks the options of a refused
    // attempt.
    std::ifstream log(bin / "log");
    std::string first;
    std::getline(log, first);
    EXPECT_NE(first.find("apt-get -o DPkg::Lock::Timeout="), std::string::npos) << first;
    EXPECT_NE(first.find(" install -y --no-install-recommends "), std::string::npos) << first;
}

TEST_F(InstallDeps, GivesUpWithAMessageWhenTheLockStaysHeld) {
    // So many refusals outlast the short wait, so the time limit ends the run.
    Outcome r = run(1000, 1);
    EXPECT_NE(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("install-deps: another package manager still holds the package "
                            "lock after 1s"),
              std::string::npos)
        << r.output;
}

} // namespace

// Output files: replaced only when complete, every failure seen, the earlier
// file kept on every failure.
#include "output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "folder.h"

namespace fileio {
namespace {

using test::folder;
using test::read_text;
using test::write_text;

mode_t mode_of(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

TEST(OutputFile, ReplacesTheFileOnlyWhenCommitted) {
  folder dir("replace");
  const std::string path = dir.file("site.tin");
  write_text(path, "earlier\n");
  output_file f(path);
  ASSERT_TRUE(f.is_open());
  EXPECT_TRUE(f.write("new "));
  EXPECT_TRUE(f.print("%d lines\n", 2));
  EXPECT_EQ(read_text(path), "earlier\n");  // not in place before the commit
  EXPECT_TRUE(f.commit());
  EXPECT_EQ(read_text(path), "new 2 lines\n");
  EXPECT_EQ(dir.names(), (std::set<std::string>{"site.tin"}));
}

// A file of many MiB goes to the disk ahead of its commit: written in
// pieces and printed lines mixed, it is whole when committed, and given up
// it leaves the earlier file and no temporary.
TEST(OutputFile, ALargeFileIsWholeAndInPlaceOnlyWhenCommitted) {
  folder dir("large");
  const std::string path = dir.file("site.tin");
  std::string expected;
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "committed" : "given up");
    write_text(path, "earlier\n");
    output_file f(path);
    ASSERT_TRUE(f.is_open());
    expected.clear();
    for (int i = 0; expected.size() < (std::size_t{20} << 20); ++i) {
      const std::string piece(static_cast<std::size_t>(1 + i * 7919 % 300000), static_cast<char>('a' + i % 26));
      ASSERT_TRUE(f.write(piece));
      ASSERT_TRUE(f.print("%d\n", i));
      expected += piece + std::to_string(i) + "\n";
    }
    EXPECT_EQ(read_text(path), "earlier\n");
    if (keep) {
      EXPECT_TRUE(f.commit());
    } else {
      f.discard();
    }
    EXPECT_EQ(read_text(path), keep ? expected : "earlier\n");
    EXPECT_EQ(dir.names(), (std::set<std::string>{"site.tin"}));
  }
}

TEST(OutputFile, AFileGivenUpLeavesTheEarlierOne) {
  folder dir("discard");
  const std::string path = dir.file("site.tin");
  write_text(path, "earlier\n");
  {
    output_file f(path);
    f.write("half of it");
  }
  EXPECT_EQ(read_text(path), "earlier\n");
  EXPECT_EQ(dir.names(), (std::set<std::string>{"site.tin"}));
  {
    output_file f(dir.file("new.tin"));
    f.write("half of it");
    f.discard();
  }
  EXPECT_EQ(dir.names(), (std::set<std::string>{"site.tin"}));
}

// The commit asks once, with the data on the disk, whether to give the file
// up (a user's break): yes keeps the earlier file and is no failure; no puts
// the file in place.
TEST(OutputFile, ACommitGivenUpAtTheLastMomentLeavesTheEarlierOne) {
  folder dir("give_up");
  const std::string path = dir.file("site.tin");
  for (const bool give_up : {true, false}) {
    SCOPED_TRACE(give_up ? "given up" : "kept");
    write_text(path, "earlier\n");
    output_file f(path);
    f.write("whole\n");
    int asked = 0;
    EXPECT_EQ(f.commit([&] {
                ++asked;
                return give_up;
              }),
              !give_up);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(f.given_up(), give_up);
    EXPECT_EQ(f.error(), 0);
    EXPECT_EQ(read_text(path), give_up ? "earlier\n" : "whole\n");
    EXPECT_EQ(dir.names(), (std::set<std::string>{"site.tin"}));
  }
}

// A device that takes nothing fails the writes as a full disk does: the
// failure is seen (by the flush at the latest) and named.
TEST(OutputFile, AFullDeviceFailsTheCommit) {
  for (const std::size_t size : {std::size_t{10}, std::size_t{1} << 20}) {
    output_file f("/dev/full");
    ASSERT_TRUE(f.is_open());
    f.write(std::string(size, 'x'));
    EXPECT_FALSE(f.commit());
    EXPECT_EQ(f.error(), ENOSPC);
    EXPECT_EQ(f.reason(), "No space left on device");
  }
  output_file f("/dev/full");
  std::fputs("printed through the stream", f.stream());
  EXPECT_FALSE(f.commit());
}

TEST(OutputFile, ALinkKeepsPointingAtTheFileWritten) {
  folder dir("link");
  write_text(dir.file("real.tin"), "earlier\n");
  std::filesystem::create_symlink("real.tin", dir.file("site.tin"));
  output_file f(dir.file("site.tin"));
  f.write("new\n");
  ASSERT_TRUE(f.commit());
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("site.tin")));
  EXPECT_EQ(read_text(dir.file("real.tin")), "new\n");

  // A link to a device that takes nothing: the device is written, the link
  // stays.
  std::filesystem::create_symlink("/dev/full", dir.file("full.tin"));
  output_file full(dir.file("full.tin"));
  full.write("new\n");
  EXPECT_FALSE(full.commit());
  EXPECT_EQ(full.path(), dir.file("full.tin"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("full.tin")));
  EXPECT_EQ(dir.names(), (std::set<std::string>{"full.tin", "real.tin", "site.tin"}));
}

TEST(OutputFile, KeepsTheEarlierFilesPermissions) {
  folder dir("mode");
  const std::string path = dir.file("site.set");
  write_text(path, "earlier\n");
  ::chmod(path.c_str(), 0640);
  output_file f(path);
  f.write("new\n");
  ASSERT_TRUE(f.commit());
  EXPECT_EQ(mode_of(path), 0640u);

  const mode_t mask = ::umask(022);
  output_file made(dir.file("new.set"));
  made.write("new\n");
  ASSERT_TRUE(made.commit());
  ::umask(mask);
  EXPECT_EQ(mode_of(dir.file("new.set")), 0644u);
}

TEST(OutputFile, AFolderThatCannotTakeTheFileFailsTheOpen) {
  folder dir("nofolder");
  output_file f(dir.file("missing/site.tin"));
  EXPECT_FALSE(f.is_open());
  EXPECT_EQ(f.error(), ENOENT);
  EXPECT_FALSE(f.write("x"));
  EXPECT_FALSE(f.commit());
}

// The line that follows a message naming neither the file nor why: the
// file as it was given, and the C library's words for the failure.
TEST(OutputFile, FailureLineNamesTheFileAndWhy) {
  folder dir("failureline");
  output_file f(dir.file("missing/out.pfl"));
  EXPECT_EQ(failure_line("create", "profile file", f.path(), f.error()),
            "Cannot create profile file " + dir.file("missing/out.pfl") +
                ": No such file or directory.");
  EXPECT_EQ(failure_line("open", "boundary file", "site.bnd", EACCES),
            "Cannot open boundary file site.bnd: Permission denied.");
}

TEST(OutputFile, AReadOnlyFolderKeepsItsFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  folder dir("readonly");
  write_text(dir.file("site.tin"), "earlier\n");
  ::chmod(dir.path().c_str(), 0555);
  output_file f(dir.file("site.tin"));
  EXPECT_FALSE(f.is_open());
  EXPECT_EQ(f.error(), EACCES);
  EXPECT_EQ(read_text(dir.file("site.tin")), "earlier\n");
}

TEST(OutputFile, InPlaceWritesTheNamedFile) {
  folder dir("inplace");
  const std::string path = dir.file("work.txt");
  output_file f(path, write_mode::in_place);
  f.write("partial");
  ASSERT_EQ(std::fflush(f.stream()), 0);
  EXPECT_EQ(read_text(path), "partial");
  EXPECT_TRUE(f.commit());
  EXPECT_EQ(dir.names(), (std::set<std::string>{"work.txt"}));
}

}  // namespace
}  // namespace fileio

// Work files of one's own: unique names, removed on every way out.
#include "work_path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include "folder.h"

namespace fileio {
namespace {

using test::folder;

TEST(WorkPath, AFolderOfOnesOwnGoesWithItsFiles) {
  folder dir("workfolder");
  {
    work_path a, b;
    // The prefix is placed directly inside the given folder.
    ASSERT_TRUE(a.create_folder(dir.path(), "sort-"));
    // A trailing slash on the parent must also work, and two calls with the same prefix must still
    // get distinct names.
    ASSERT_TRUE(b.create_folder(dir.path() + "/", "sort-"));
    EXPECT_NE(a.path(), b.path());
    EXPECT_EQ(a.path().rfind(dir.path() + "/sort-", 0), 0u);
    struct stat st {};
    ASSERT_EQ(::stat(a.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);  // no other user reads the work
    // This file must go with the folder when a is destroyed, as the empty check after the block
    // requires.
    test::write_text(a.path() + "/sortwk1.txt", "1 2 3\n");
  }
  EXPECT_TRUE(dir.names().empty());
  work_path c;
  // A missing parent fails with ENOENT and leaves path empty.
  EXPECT_FALSE(c.create_folder(dir.file("missing"), "sort-"));
  EXPECT_EQ(c.error(), ENOENT);
  EXPECT_TRUE(c.path().empty());
}

TEST(WorkPath, UniqueNamesWithTheirExtensionRemovedAtTheEnd) {
  folder dir("workfile");
  {
    work_path a, b;
    // Both calls share a prefix and extension, yet must get distinct files.
    ASSERT_TRUE(a.create_file(dir.file("site-"), ".ttin"));
    ASSERT_TRUE(b.create_file(dir.file("site-"), ".ttin"));
    EXPECT_NE(a.path(), b.path());
    EXPECT_EQ(a.path().rfind(dir.file("site-"), 0), 0u);
    // The extension stays as the last five characters of the generated name.
    EXPECT_EQ(a.path().substr(a.path().size() - 5), ".ttin");
    EXPECT_EQ(dir.names().size(), 2u);
    // remove deletes a's file at once; b's file goes only when b is destroyed at the end of the
    // block.
    a.remove();
    EXPECT_EQ(dir.names().size(), 1u);
  }
  EXPECT_TRUE(dir.names().empty());
  work_path c;
  EXPECT_FALSE(c.create_file(dir.file("missing/site-"), ".ftin"));
  EXPECT_EQ(c.error(), ENOENT);
}

}  // namespace
}  // namespace fileio

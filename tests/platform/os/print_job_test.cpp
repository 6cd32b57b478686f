/*
 * Prints to a private CUPS scheduler and inspects the documents it received, so no real printer is
 * involved. The scheduler is started once and shared by the fixture's tests, and each test reaches
 * it through the process-wide OsSettings. A job goes through start, addBitmapPage and send in that
 * order, and the tests cover the failure at each of these steps. The last test leaves the fixture
 * aside and checks the scheduler helper's own start and clean-up.
 */
#include "platform/os/print_job.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/display/container.h"
#include "platform/display/shape.h"
#include "platform/os/os_settings.h"
#include "platform/os/trace_recorder.h"
#include "support/cupsd_server.h"

using testing_support::CupsdServer;

namespace {

class PrintJobTest : public ::testing::Test {
 protected:
  // One scheduler for the whole suite, so its list of documents grows from test to test. Tests
  // compare against a count taken beforehand, not against zero.
  static void SetUpTestSuite() {
    server_ = std::make_unique<CupsdServer>(std::vector<CupsdServer::Queue>{
        {.name = "letter"},
        {.name = "wide", .landscape = true},
        {.name = "a4", .media = "iso_a4_210x297mm"},
        {.name = "closed", .acceptsJobs = false},
    });
  }
  static void TearDownTestSuite() { server_.reset(); }

  // Has to come before a job is started, so that the job finds the private scheduler and no dialog
  // waits for an answer.
  void SetUp() override {
    platform::OsSettings& settings = platform::OsSettings::get();
    settings.cupsServer = server_->socket();
    settings.printWithoutDialog = true;
  }

  // A 400 x 300 dark square.
  static std::shared_ptr<platform::Shape> square() {
    auto shape = std::make_shared<platform::Shape>();
    shape->fillRect({0, 0, 400, 300}, 0x203040);
    return shape;
  }

  static std::unique_ptr<CupsdServer> server_;
};

std::unique_ptr<CupsdServer> PrintJobTest::server_;

// Sizes are in points, 72 to the inch.
struct PageCase {
  std::string queue;
  std::string orientation;
  double width, height;
};

}  // namespace

TEST_F(PrintJobTest, TakesPaperAndOrientationFromTheDestinationsDefaults) {
  // An empty queue name leaves the choice to the scheduler, here US Letter: 8.5 x 11 inches is 612
  // x 792 points. Landscape swaps the two. A4 is 210 / 25.4 * 72 = 595.28 by 297 / 25.4 * 72 =
  // 841.89.
  for (const PageCase& c : {PageCase{"", "portrait", 612, 792}, PageCase{"wide", "landscape", 792, 612},
                            PageCase{"a4", "portrait", 595.28, 841.89}}) {
    platform::OsSettings::get().printQueue = c.queue;
    platform::PrintJob job;
    ASSERT_TRUE(job.start()) << c.queue;
    EXPECT_EQ(job.orientation(), c.orientation) << c.queue;
    EXPECT_NEAR(job.pageWidth(), c.width, 0.01) << c.queue;
    EXPECT_NEAR(job.pageHeight(), c.height, 0.01) << c.queue;
  }
}

TEST_F(PrintJobTest, APageShowsTheAreaWithTheObjectsScaleCentredOnThePaper) {
  auto holder = std::make_shared<platform::Sprite>();
  holder->addChild(square());
  holder->setScale(0.5);
  holder->setPosition({300, 200});  // not applied: the page has its own layout
  size_t before = server_->documents().size();
  platform::PrintJob job;
  ASSERT_TRUE(job.start());
  job.addBitmapPage(*holder, {0, 0, 800, 600});
  job.send();

  std::vector<std::string> documents = server_->documents();
  ASSERT_EQ(documents.size(), before + 1);
  EXPECT_EQ(CupsdServer::pageCount(documents.back()), "1");
  EXPECT_EQ(CupsdServer::pageSize(documents.back()), "612 x 792");
  // The 800 x 600 area at half size is 400 x 300, centred: from (106, 246); the square is its
  // top-left quarter.
  testing_support::PagePicture page = CupsdServer::render(documents.back());
  ASSERT_EQ(page.width, 612);
  // Left, top, right and bottom of the ink. The 400 x 300 square at half scale is 200 x 150, so it
  // ends at 106 + 200 = 306 and 246 + 150 = 396.
  std::array<int, 4> ink = page.inkBounds();
  EXPECT_NEAR(ink[0], 106, 1);
  EXPECT_NEAR(ink[1], 246, 1);
  EXPECT_NEAR(ink[2], 306, 1);
  EXPECT_NEAR(ink[3], 396, 1);
}

TEST_F(PrintJobTest, WithoutSuchAPrinterTheJobDoesNotStart) {
  platform::OsSettings::get().printQueue = "nowhere";
  testing_support::TraceRecorder trace;
  platform::PrintJob job;
  EXPECT_FALSE(job.start());
  EXPECT_TRUE(trace.has("'nowhere'"));
  // A job that did not start refuses pages with an exception instead of dropping them silently.
  EXPECT_THROW(job.addBitmapPage(*square(), {0, 0, 800, 600}), platform::PrintError);
}

TEST_F(PrintJobTest, SendingFailsWithoutAPageOrWhenTheQueueRefusesJobs) {
  platform::PrintJob empty;
  ASSERT_TRUE(empty.start());
  EXPECT_THROW(empty.send(), platform::PrintError);

  platform::OsSettings::get().printQueue = "closed";
  size_t before = server_->documents().size();
  platform::PrintJob refused;
  // A queue that takes no jobs can still be opened and laid out for; the refusal comes only with
  // send.
  ASSERT_TRUE(refused.start());
  refused.addBitmapPage(*square(), {0, 0, 800, 600});
  // Caught by hand instead of with EXPECT_THROW because the message must also name the queue.
  try {
    refused.send();
    ADD_FAILURE() << "the refused job was sent";
  } catch (const platform::PrintError& error) {
    EXPECT_NE(std::string(error.what()).find("'closed'"), std::string::npos) << error.what();
  }
  EXPECT_EQ(server_->documents().size(), before);
}

// The private scheduler the print tests stand on: it starts for an ordinary user too, whose PATH
// lacks /usr/sbin, and one that fails to start leaves nothing behind.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
    // Copied into a string before setenv, which may invalidate the pointer getenv gave. old_ stays
    // empty if the variable was unset, and the destructor then removes it instead of leaving an
    // empty value.
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnvironment() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive this object; the tests pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(PrivateCupsd, StartsWithoutTheSystemFoldersOnThePathAndCleansUpAFailedStart) {
  testing_support::TempFolder temporary("odelia-tmp");
  // Declared after the folder, so TMPDIR is restored before the folder it points to goes away.
  ScopedEnvironment tmpdir("TMPDIR", temporary.string());
  {
    ScopedEnvironment path("PATH", "/usr/bin:/bin");
    CupsdServer server({{.name = "plain"}, {.name = "closed", .acceptsJobs = false}});
    EXPECT_FALSE(std::filesystem::is_empty(temporary.path())) << "its folder lies under TMPDIR";
  }
  EXPECT_TRUE(std::filesystem::is_empty(temporary.path())) << "removed when it stops";
  // The slash makes the queue name invalid, which forces a start to fail.
  EXPECT_THROW(CupsdServer({{.name = "no/slashes/allowed"}}), std::runtime_error);
  EXPECT_TRUE(std::filesystem::is_empty(temporary.path())) << "nothing left of the failed start";
}

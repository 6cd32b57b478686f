/*
 * Talks to CUPS for prints that go to a queue, and describes the target for prints that go to a
 * file. defaultPrintTarget turns a destination's media and orientation options into a page in
 * points; once the caller has a PDF of that size, sendToQueue looks the queue up again by name and
 * turns the page back into CUPS options. Both open their own connection and free it on return, so
 * a PrintTarget holds no CUPS object. useServerFromSettings has to run before them, since
 * connectToServer asks cupsServer() for the address.
 */
#include "platform/os/print_destination.h"

#include <cups/cups.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/os/os_settings.h"
#include "platform/os/print_job.h"
#include "platform/trace.h"

namespace platform::print {

namespace {

constexpr int CONNECT_MILLISECONDS = 5000;
constexpr double REQUEST_SECONDS = 20;
// IPP orientation-requested values.
constexpr int LANDSCAPE = 4;
constexpr int REVERSE_LANDSCAPE = 5;
// Paper when a printer names none.
constexpr const char* FALLBACK_MEDIA = "iso_a4_210x297mm";

struct CupsDeleter {
  void operator()(http_t* http) const { httpClose(http); }
  // cupsGetNamedDest returns a single destination, freed here as a list of one together with its
  // name and options; copy whatever must outlive it.
  void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
  void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};
using HttpPtr = std::unique_ptr<http_t, CupsDeleter>;
using DestPtr = std::unique_ptr<cups_dest_t, CupsDeleter>;
using DestInfoPtr = std::unique_ptr<cups_dinfo_t, CupsDeleter>;

std::string lastError() { return cupsLastErrorString() ? cupsLastErrorString() : "unknown error"; }

// A connection to the server whose requests give up after a while instead of hanging.
HttpPtr connectToServer() {
  HttpPtr http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                            CONNECT_MILLISECONDS, nullptr));
  // With no callback given, a request that stalls for 20 seconds fails instead of waiting on.
  if (http) httpSetTimeout(http.get(), REQUEST_SECONDS, nullptr, nullptr);
  return http;
}

// Null for the default destination.
const char* queueName(const std::string& name) { return name.empty() ? nullptr : name.c_str(); }

std::string describe(const std::string& queue) { return queue.empty() ? "the default printer" : "'" + queue + "'"; }

// An inch is 2540 hundredths of a millimetre or 72 points: A4's 21000 by 29700 becomes about
// 595.28 by 841.89, and rounding on the way back restores the whole numbers that the paper lookup
// in JobOptions needs.
double pointsFromHundredthsOfMm(int value) { return value * 72.0 / 2540.0; }
int hundredthsOfMmFromPoints(double value) { return static_cast<int>(std::lround(value * 2540.0 / 72.0)); }

// A missing or unknown paper name gives A4, and a missing orientation counts as 0, hence portrait.
// The sides are sorted first, so the result does not depend on which one the media table calls
// width: A4 with orientation 5 gives 841.89 by 595.28.
PageSetup pageOf(const char* mediaName, const char* orientation) {
  pwg_media_t* media = mediaName ? pwgMediaForPWG(mediaName) : nullptr;
  if (!media) media = pwgMediaForPWG(FALLBACK_MEDIA);
  int requested = orientation ? std::atoi(orientation) : 0;
  PageSetup page;
  page.portrait = requested != LANDSCAPE && requested != REVERSE_LANDSCAPE;
  double shortSide = pointsFromHundredthsOfMm(std::min(media->width, media->length));
  double longSide = pointsFromHundredthsOfMm(std::max(media->width, media->length));
  page.width = page.portrait ? shortSide : longSide;
  page.height = page.portrait ? longSide : shortSide;
  return page;
}

// A job's CUPS options: the paper the page was laid out for, the page taken as it is (it
// already carries its orientation), then whatever the dialog chose.
class JobOptions {
 public:
  explicit JobOptions(const PrintTarget& target) {
    const PageSetup& page = target.page;
    // The short side goes first, so a landscape page of 841.89 by 595.28 finds A4 as well. When
    // the lookup gives nothing, no media option is added here.
    if (pwg_media_t* media = pwgMediaForSize(hundredthsOfMmFromPoints(std::min(page.width, page.height)),
                                             hundredthsOfMmFromPoints(std::max(page.width, page.height))))
      add("media", media->pwg);
    add("orientation-requested", "3");
    // Added last because cupsAddOption replaces an option of the same name: a media chosen in the
    // dialog wins over the one derived above.
    for (const auto& [name, value] : target.options) add(name.c_str(), value.c_str());
  }
  ~JobOptions() { cupsFreeOptions(count_, options_); }
  JobOptions(const JobOptions&) = delete;
  JobOptions& operator=(const JobOptions&) = delete;

  int count() const { return count_; }
  cups_option_t* options() const { return options_; }

 private:
  void add(const char* name, const char* value) { count_ = cupsAddOption(name, value, count_, &options_); }
  int count_ = 0;
  cups_option_t* options_ = nullptr;
};

}  // namespace

void useServerFromSettings() {
  const std::string& server = OsSettings::get().cupsServer;
  if (!server.empty()) cupsSetServer(server.c_str());
}

std::optional<PrintTarget> defaultPrintTarget() {
  const std::string& queue = OsSettings::get().printQueue;
  HttpPtr http = connectToServer();
  // Without a connection the lookup is skipped, as a null one would make CUPS use its default
  // connection, without the time limits set here.
  DestPtr dest(http ? cupsGetNamedDest(http.get(), queueName(queue), nullptr) : nullptr);
  if (!dest) {
    Trace::write("print: no printer: " + describe(queue) + " is not available (" + lastError() + ")");
    return std::nullopt;
  }
  PrintTarget target;
  target.kind = PrintTarget::Kind::Queue;
  target.destination = dest->name;
  target.page = pageOf(cupsGetOption("media", dest->num_options, dest->options),
                       cupsGetOption("orientation-requested", dest->num_options, dest->options));
  return target;
}

PrintTarget fileTarget(const std::string& folder, const std::string& fileName) {
  PrintTarget target;
  target.kind = PrintTarget::Kind::File;
  target.destination = (std::filesystem::path(folder) / fileName).string();
  // Makes PrintJob::send deliver through writeNewFile, which numbers the name when it is taken.
  target.replacesFile = false;
  target.page = pageOf(nullptr, nullptr);
  return target;
}

void sendToQueue(const PrintTarget& target, std::span<const uint8_t> pdf, const std::string& title) {
  HttpPtr http = connectToServer();
  if (!http) throw PrintError("cannot reach the print server " + std::string(cupsServer()));
  DestPtr dest(cupsGetNamedDest(http.get(), target.destination.c_str(), nullptr));
  if (!dest) throw PrintError("printer '" + target.destination + "' is gone: " + lastError());
  DestInfoPtr info(cupsCopyDestInfo(http.get(), dest.get()));
  JobOptions options(target);

  int job = 0;
  // Statuses up to IPP_STATUS_OK_EVENTS_COMPLETE are the successful ones, so a job accepted with
  // some options ignored or substituted still counts as created.
  if (cupsCreateDestJob(http.get(), dest.get(), info.get(), &job, title.c_str(), options.count(), options.options()) >
      IPP_STATUS_OK_EVENTS_COMPLETE)
    throw PrintError("printer '" + target.destination + "' refused the job: " + lastError());
  // The && holds the bytes back unless the server has agreed to take the document. The final 1
  // marks it as the job's last document.
  bool sent = cupsStartDestDocument(http.get(), dest.get(), info.get(), job, title.c_str(), CUPS_FORMAT_PDF, 0,
                                    nullptr, 1) == HTTP_STATUS_CONTINUE &&
              cupsWriteRequestData(http.get(), reinterpret_cast<const char*>(pdf.data()), pdf.size()) ==
                  HTTP_STATUS_CONTINUE;
  // The document must be finished even after a failed write, or the job stays open on the server.
  bool finished = cupsFinishDestDocument(http.get(), dest.get(), info.get()) <= IPP_STATUS_OK_EVENTS_COMPLETE;
  if (!sent || !finished) {
    // Copied before the cancel, which is itself a request and can overwrite the last error.
    std::string fault = lastError();
    cupsCancelDestJob(http.get(), dest.get(), job);
    throw PrintError("sending job " + std::to_string(job) + " to '" + target.destination + "' failed: " + fault);
  }
}

}  // namespace platform::print

#pragma once
// A private CUPS scheduler for print tests: its own configuration, spool and local socket in a
// temporary folder, raw queues on the file: device (the job's document stays in the spool),
// stopped and removed when the object goes, or when starting it fails half-way (and killed with the
// test program if that dies). The administration tools live in /usr/sbin, which an ordinary
// user's PATH lacks, so they are named by their full paths. Spooled PDF documents are read back
// with poppler's pdfinfo and pdftoppm.

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_folder.h"

namespace testing_support {

// Runs a command line (test-made arguments only) with a time limit; its output, or nothing
// when it failed.
inline std::optional<std::string> runCommand(const std::string& commandLine, int seconds = 30) {
  std::string limited = "timeout " + std::to_string(seconds) + " " + commandLine + " 2>/dev/null";
  FILE* pipe = popen(limited.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string output;
  std::array<char, 4096> chunk;
  size_t n;
  while ((n = fread(chunk.data(), 1, chunk.size(), pipe)) > 0) output.append(chunk.data(), n);
  return pclose(pipe) == 0 ? std::optional(output) : std::nullopt;
}

// An RGB picture of a rendered page, one point per pixel.
struct PagePicture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  std::array<int, 3> at(int x, int y) const {
    size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
  // The smallest box (left, top, right, bottom; right and bottom excluded) holding every pixel
  // that is not white paper.
  std::array<int, 4> inkBounds() const {
    std::array<int, 4> box{width, height, 0, 0};
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        std::array<int, 3> c = at(x, y);
        if (c[0] + c[1] + c[2] > 3 * 240) continue;
        box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x + 1), std::max(box[3], y + 1)};
      }
    return box;
  }
};

class CupsdServer {
 public:
  struct Queue {
    std::string name;
    std::string media = "na_letter_8.5x11in";
    bool landscape = false;
    bool acceptsJobs = true;
  };

  // Starts the scheduler and makes the queues; the first is the default destination. Throws
  // when any of it fails, leaving no scheduler and no folder behind.
  explicit CupsdServer(const std::vector<Queue>& queues) {
    try {
      for (const char* sub : {"spool", "cache", "state", "tmp", "log"}) std::filesystem::create_directory(root_ / sub);
      writeConfiguration();
      start();
      for (const Queue& queue : queues) addQueue(queue);
      lp(std::string(LPADMIN) + " -h " + socket() + " -d " + queues.front().name);
    } catch (...) {
      stop();
      throw;
    }
  }

  ~CupsdServer() { stop(); }
  CupsdServer(const CupsdServer&) = delete;
  CupsdServer& operator=(const CupsdServer&) = delete;

  std::string socket() const { return (root_ / "cups.sock").string(); }

  // The spooled documents, oldest first.
  std::vector<std::string> documents() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(root_ / "spool")) {
      std::string name = entry.path().filename().string();
      if (name.starts_with("d")) found.push_back(entry.path().string());
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  // "612 x 792" from pdfinfo's page size line, and the page count.
  static std::string pageSize(const std::string& pdf) { return infoField(pdf, "Page size:"); }
  static std::string pageCount(const std::string& pdf) { return infoField(pdf, "Pages:"); }

  // The first page rendered at 72 dots per inch.
  static PagePicture render(const std::string& pdf) {
    std::optional<std::string> ppm = runCommand("pdftoppm -r 72 -f 1 -l 1 '" + pdf + "'");
    PagePicture picture;
    if (!ppm) return picture;
    int maxValue = 0, consumed = 0;
    if (std::sscanf(ppm->c_str(), "P6 %d %d %d%n", &picture.width, &picture.height, &maxValue, &consumed) != 3)
      return {};
    picture.rgb.assign(ppm->begin() + consumed + 1, ppm->end());
    if (picture.rgb.size() != static_cast<size_t>(picture.width) * picture.height * 3) return {};
    return picture;
  }

 private:
  static constexpr const char* CUPSD = "/usr/sbin/cupsd";
  static constexpr const char* LPADMIN = "/usr/sbin/lpadmin";
  static constexpr const char* CUPSREJECT = "/usr/sbin/cupsreject";

  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    if (!waitFor(std::chrono::seconds(5))) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }

  void writeConfiguration() const {
    std::ofstream(root_ / "cupsd.conf") << "Listen " << socket() << "\n"
                                        << "LogLevel warn\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                                        << "PreserveJobFiles Yes\n"
                                        << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                        << "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n"
                                        << "  </Limit>\n</Policy>\n";
    std::ofstream(root_ / "cups-files.conf") << "FileDevice Yes\nServerRoot " << root_.string() << "\n"
                                             << "RequestRoot " << (root_ / "spool").string() << "\n"
                                             << "CacheDir " << (root_ / "cache").string() << "\n"
                                             << "StateDir " << (root_ / "state").string() << "\n"
                                             << "TempDir " << (root_ / "tmp").string() << "\n"
                                             << "Printcap " << (root_ / "printcap").string() << "\n"
                                             << "ErrorLog " << (root_ / "log/error_log").string() << "\n"
                                             << "AccessLog " << (root_ / "log/access_log").string() << "\n"
                                             << "PageLog " << (root_ / "log/page_log").string() << "\n"
                                             << "DataDir /usr/share/cups\nServerBin /usr/lib/cups\n";
  }

  void start() {
    std::string conf = (root_ / "cupsd.conf").string(), files = (root_ / "cups-files.conf").string();
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("cupsd: cannot fork");
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      int devNull = open("/dev/null", O_RDWR);
      dup2(devNull, STDIN_FILENO);
      dup2(devNull, STDOUT_FILENO);
      dup2(devNull, STDERR_FILENO);
      execl(CUPSD, "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!accepting()) {
      if (std::chrono::steady_clock::now() > deadline || waitFor(std::chrono::milliseconds(0)))
        throw std::runtime_error(std::string("cupsd did not start (is ") + CUPSD + " installed?)");
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

  bool accepting() const {
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string path = socket();
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
  }

  // True once the scheduler has exited (reaped), polling until the time runs out.
  bool waitFor(std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    do {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        return true;
      }
      if (limit.count() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
  }

  void addQueue(const Queue& queue) const {
    std::string options = " -o media-default=" + queue.media;
    if (queue.landscape) options += " -o orientation-requested-default=4";
    lp(std::string(LPADMIN) + " -h " + socket() + " -p " + queue.name + " -E -v file:///dev/null" + options);
    if (!queue.acceptsJobs) lp(std::string(CUPSREJECT) + " -h " + socket() + " " + queue.name);
  }

  static void lp(const std::string& commandLine) {
    if (!runCommand(commandLine)) throw std::runtime_error("cupsd: '" + commandLine + "' failed");
  }

  static std::string infoField(const std::string& pdf, const std::string& field) {
    std::optional<std::string> info = runCommand("pdfinfo '" + pdf + "'");
    if (!info) return "";
    size_t at = info->find(field);
    if (at == std::string::npos) return "";
    size_t begin = info->find_first_not_of(' ', at + field.size());
    std::string value = info->substr(begin, info->find('\n', begin) - begin);
    return value.substr(0, value.find(" pts"));
  }

  TempFolder root_{"odelia-cupsd"};
  pid_t pid_ = -1;
};

}  // namespace testing_support

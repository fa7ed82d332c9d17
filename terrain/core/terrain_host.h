// What the terrain core needs of a CAD host. Each binding (srf for the
// IntelliCAD family, SRFsrf2000 for AutoCAD release 15) fills it with its own
// family's calls; tests pass a recording fake. Texts are 8-bit (UTF-8); a
// binding with wide text converts them.
#pragma once

#include <string>

namespace terrain {

class terrain_host {
 public:
  virtual ~terrain_host() = default;

  // Alert box (sds_alert / acedAlert): failures that end a command.
  virtual void alert(const std::string& text) = 0;
  // Command line (sds_printf / acutPrintf); the text carries its own line ends.
  virtual void print(const std::string& text) = 0;
  // Error line (sds_fail / acdbFail).
  virtual void errorline(const std::string& text) = 0;
  // True when the user pressed break since the last poll (sds_usrbrk /
  // acedUsrBrk).
  virtual bool userbreak() = 0;
  // Progress meter (sds_progressstart / sds_progresspercent /
  // sds_progressstop). The AutoCAD release 15 build has none: its binding
  // leaves these empty, and its variant does not call them anyway.
  virtual void progressstart() = 0;
  virtual void progresspercent(int percent) = 0;
  virtual void progressstop() = 0;
  // A real as the host formats it for a 16-character settings text: decimal
  // mode, the drawing's current precision (sds_rtos (v, 2, -1, text, 16) /
  // acdbRToS (v, 2, -1, text)).
  virtual std::string format_real(double value) = 0;
};

// The progress meter over one long loop: shown while the object lives and
// stopped on every way out, a percentage sent only when it changes.
class progress_meter_type {
 public:
  explicit progress_meter_type(terrain_host& host) : host_(host) { host_.progressstart(); }
  ~progress_meter_type() { host_.progressstop(); }
  progress_meter_type(const progress_meter_type&) = delete;
  progress_meter_type& operator=(const progress_meter_type&) = delete;
  // done of total steps.
  void at(double done, double total) {
    int percent = total > 0 ? static_cast<int>(done / total * 100) : 0;
    if (percent > 100) percent = 100;
    if (percent != last_) host_.progresspercent(percent);
    last_ = percent;
  }

 private:
  terrain_host& host_;
  int last_ = -1;
};

}  // namespace terrain

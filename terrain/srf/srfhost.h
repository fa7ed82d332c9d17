// The IntelliCAD-family services behind the terrain core's host and dialog
// interfaces, and the state srf keeps while it is loaded.
#pragma once

#include <string>

#include "dialog_checks.h"
#include "dialog_tables.h"
#include "family_services.h"

namespace srf {

class SdsHost : public terrain::TerrainHost {
 public:
  void alert(const std::string& text) override;
  void print(const std::string& text) override;
  void errorline(const std::string& text) override;
  bool userbreak() override;
  void progressstart() override;
  void progresspercent(int percent) override;
  void progressstop() override;
  std::string formatreal(double value) override;
};

class SdsDialogs : public terrain::DialogHost {
 public:
  int load(const std::string& file) override;
  void* open(const std::string& name, int id) override;
  void settile(void* dialog, const std::string& key, const std::string& value) override;
  std::string gettile(void* dialog, const std::string& key, int capacity) override;
  void modetile(void* dialog, const std::string& key, int mode) override;
  void action(void* dialog, const std::string& key, terrain::DialogAction act) override;
  void start(void* dialog) override;
  void done(void* dialog, int status) override;
  void unload(int id) override;
  bool getfiled(const std::string& title, const std::string& def, const std::string& ext,
                int flags, std::string& path) override;
  bool distof(const std::string& text, double& value) override;
};

class SdsEntities : public terrain::family_entities<plugin_shell::irx_family> {
 public:
  void zoomextents() override;
};

using SdsPlan = terrain::family_plan<plugin_shell::irx_family>;

// Module-level state: the open project and the services, for as long as the
// host keeps srf loaded.
terrain::Project& project();
SdsHost& host();
SdsDialogs& dialogs();
SdsEntities& entities();
const SdsPlan& plan();
// Texts the dialogs preset and put back that are not settings (the TIN
// display layer name among them), kept for the session.
terrain::DialogTexts& texts();

}  // namespace srf

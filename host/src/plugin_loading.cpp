// Plug-ins: finding one by name or path, loading it with dlopen and its
// family's entry point, the messages the host sends it, and unloading.
#include "session.h"
#include "api_internal.h"
#include "sds.h"

#include <dlfcn.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace cadhost {

namespace {
app* messaging = nullptr;

std::string plugin_path(const std::string& name) {
  std::error_code ec;
  if (name.find('/') != std::string::npos) {
    if (fs::exists(name, ec)) return name;
    if (fs::exists(name + ".so", ec)) return name + ".so";
    return "";
  }
  std::vector<std::string> then;
#ifdef CADHOST_PLUGIN_DIR
  then.push_back(CADHOST_PLUGIN_DIR);
#endif
  then.push_back(".");
  std::string file = name;
  if (fs::path(file).extension() != ".so") file += ".so";
  return find_in_folders("CADHOST_PLUGIN_PATH", then, file);
}
}  // namespace

app* current_messaging_app() { return messaging; }

int app::send(int msg) {
  app* saved = messaging;
  messaging = this;
  int rc = 0;
  try {
    if (irxentry) rc = irxentry(msg);
    else if (arxentry) rc = arxentry(msg, this);
  } catch (const std::exception& e) {
    transcript(mark::host, name + ": message " + std::to_string(msg) + " failed: " + e.what());
    rc = AcRx::kRetError;
  } catch (...) {
    transcript(mark::host, name + ": message " + std::to_string(msg) + " failed");
    rc = AcRx::kRetError;
  }
  messaging = saved;
  return rc;
}

app* session::load(const std::string& nameorpath, std::string& error) {
  if (app* a = findapp(nameorpath)) {
    error = "\"" + a->name + "\" is already loaded.";
    return nullptr;
  }
  std::string path = plugin_path(nameorpath);
  if (path.empty()) {
    error = "Cannot find plug-in \"" + nameorpath + "\".";
    return nullptr;
  }
  void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    error = "Cannot load \"" + nameorpath + "\": " + dlerror();
    return nullptr;
  }
  auto a = std::make_unique<app>();
  a->name = fs::path(path).stem().string();
  a->path = path;
  a->handle = h;
  a->irxentry = reinterpret_cast<int (*)(int)>(dlsym(h, "icrxEntryPoint"));
  a->arxentry = reinterpret_cast<int (*)(int, void*)>(dlsym(h, "acrxEntryPoint"));
  if (!a->irxentry && !a->arxentry) {
    dlclose(h);
    error = "\"" + nameorpath + "\" is not a plug-in: it has no entry point.";
    return nullptr;
  }
  a->fam = a->irxentry ? family::irx : family::arx;
  app* raw = a.get();
  apps.push_back(std::move(a));
  if (raw->send(kInitAppMsg) == AcRx::kRetError) {
    error = "\"" + raw->name + "\" refused to load.";
    apps.pop_back();
    dlclose(h);
    return nullptr;
  }
  // Every open drawing is announced to the new plug-in, the current one last.
  document* cur = current;
  for (auto& d : docs) {
    if (d.get() == cur) continue;
    current = defining = d.get();
    raw->send(kLoadDwgMsg);
  }
  current = defining = cur;
  if (cur) raw->send(kLoadDwgMsg);
  defining = nullptr;
  return raw;
}

bool session::unload(app* a, std::string& error) {
  if (a->fam == family::arx && !a->unlocked) {
    error = "\"" + a->name + "\" is locked and cannot be unloaded.";
    return false;
  }
  document* cur = current;
  if (a->fam == family::irx) {
    if (a->send(kUnloadAppMsg) == AcRx::kRetError) {
      error = "\"" + a->name + "\" refused to be unloaded.";
      return false;
    }
  } else {
    for (auto& d : docs) {
      current = defining = d.get();
      a->send(kUnloadDwgMsg);
    }
    current = cur;
    defining = nullptr;
    if (a->send(kUnloadAppMsg) == AcRx::kRetError) {
      error = "\"" + a->name + "\" refused to be unloaded.";
      return false;
    }
  }
  // Withdraw what it left defined.
  auto drop = [&](std::map<std::string, funcdef>& m) {
    for (auto it = m.begin(); it != m.end();)
      it = it->second.owner == a ? m.erase(it) : std::next(it);
  };
  drop(globalfunctions);
  for (auto& d : docs) drop(d->functions);
  commands.erase(std::remove_if(commands.begin(), commands.end(),
                                [&](const stackcommand& c) { return c.owner == a; }),
                 commands.end());
  void* h = a->handle;
  apps.erase(std::remove_if(apps.begin(), apps.end(),
                            [&](const std::unique_ptr<app>& p) { return p.get() == a; }),
             apps.end());
  dlclose(h);
  return true;
}

void session::broadcast(int msg) {
  for (auto& a : apps) a->send(msg);
}

}  // namespace cadhost

// The open project's settings record and its settings file (.set).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace terrain {

// Nineteen settings held as text, with the capacities (in characters, the
// terminator included) of the record's buffers. Values are UTF-8 in memory.
struct project_settings {
  std::string open;  // open flag: "" before the functions are defined, "N", "Y"
  std::string dpoints, dfaults, dbndry;
  std::string ufaults, ubound, dimfaults, uelev;
  std::string dcw, diw, dci, dii;
  std::string dcln, diln, dcround;
  std::string dxi, dzi, dbe, dsk, dmln;
};

// One setting's key, its field and its capacity.
struct setting_field {
  const char* key;
  std::string project_settings::*field;
  std::size_t capacity;
};

// The nineteen settings in the order of the record.
const std::vector<setting_field>& setting_fields();
const setting_field* find_setting(const std::string& key);

// Copies a value into a setting as a fixed buffer would hold it: at most
// capacity - 1 characters.
void assign_setting(project_settings& s, const setting_field& f, const std::string& value);

// The defaults of a new settings file for every setting but dpoints.
void set_defaults(project_settings& s);

// The settings file's encoding: srf's UTF-16LE with a byte-order mark and
// CR LF line ends, or SRFsrf2000's 8-bit text.
enum class settings_encoding { utf16, bytes };

// The nineteen lines of the settings file, as the seven format strings of the
// writer produce them.
std::string settings_text(const project_settings& s);

// Writes the settings file, replacing the earlier one only when the whole
// file is written; false when it cannot be created or written, with reason
// (optional) saying why.
bool write_settings_file(const std::string& path, const project_settings& s, settings_encoding enc,
                       std::string* reason = nullptr);

// Reads a settings file into the record: only the keys found replace their
// settings. `missing` when there is no file of that name; `unreadable` (and
// the record unchanged, reason saying why) when it cannot be opened or read:
// no permission, a folder, a read error; `other_build` (and the record
// unchanged) when the file is plainly in the other build's encoding: a UTF-16
// byte-order mark met by the 8-bit reader, or 8-bit text (no mark and no zero
// byte) met by the UTF-16 reader.
// keys (optional) receives the settings the file set, each once, in the
// order of their first line.
enum class settings_read { read, missing, unreadable, other_build };
settings_read read_settings_file(const std::string& path, project_settings& s, settings_encoding enc,
                                 std::vector<const setting_field*>* keys = nullptr,
                                 std::string* reason = nullptr);

// Applies the text of a settings file already decoded to wide characters (the
// reading rules: pieces of at most 511 characters, a piece that reached the
// end of the file is not used, split at the last "=", exact keys).
void apply_settings_text(const std::wstring& text, project_settings& s,
                         std::vector<const setting_field*>* keys = nullptr);

}  // namespace terrain

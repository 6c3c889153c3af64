#pragma once
// A desktop entry file read as a session's autostart reads it: the key
// file's string escapes, then the shell-like unquoting of the Exec rules,
// then %% as %.

#include <glib.h>

#include <string>
#include <vector>

struct ParsedEntry {
    bool valid = false;
    std::string type, name;
    std::vector<std::string> command;
};

// The entry as a session's autostart reads it.
inline ParsedEntry ParseDesktopEntry(const std::string& path) {
    ParsedEntry entry;
    GKeyFile* file = g_key_file_new();
    if (g_key_file_load_from_file(file, path.c_str(), G_KEY_FILE_NONE, nullptr)) {
        gchar* type = g_key_file_get_string(file, "Desktop Entry", "Type", nullptr);
        gchar* name = g_key_file_get_string(file, "Desktop Entry", "Name", nullptr);
        gchar* exec = g_key_file_get_string(file, "Desktop Entry", "Exec", nullptr);
        gchar** argv = nullptr;
        if (type != nullptr && name != nullptr && exec != nullptr &&
            g_shell_parse_argv(exec, nullptr, &argv, nullptr)) {
            entry.valid = true;
            entry.type = type;
            entry.name = name;
            for (gchar** argument = argv; *argument != nullptr; ++argument) {
                std::string unescaped;
                for (const char* ch = *argument; *ch != '\0'; ++ch) {
                    unescaped += *ch;
                    if (ch[0] == '%' && ch[1] == '%') {
                        ++ch;
                    } else if (ch[0] == '%') {
                        entry.valid = false;  // a field code the launcher never writes
                    }
                }
                entry.command.push_back(unescaped);
            }
            g_strfreev(argv);
        }
        g_free(type);
        g_free(name);
        g_free(exec);
    }
    g_key_file_free(file);
    return entry;
}

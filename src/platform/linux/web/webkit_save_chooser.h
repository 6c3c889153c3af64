#pragma once
// A helper of CWebKitDownloads: the question where a download is saved. The
// desktop's own file chooser answers it in the program; tests answer it
// themselves.

#include <gtk/gtk.h>

#include <functional>
#include <string>

namespace gtkplatform {

class ISaveChooser {
public:
    virtual ~ISaveChooser() = default;
    // Asks where to save a download, offering the name in the folder (both
    // UTF-8). Calls done exactly once, from the main loop, with the chosen
    // path, or with an empty path when the player declined. An existing file
    // is answered only when the player agreed to replace it. parent is the
    // page's top-level window, or null.
    virtual void Ask(GtkWindow* parent, const std::string& folder, const std::string& name,
                     std::function<void(const std::string& path)> done) = 0;
};

// GtkFileChooserNative (the desktop portal's chooser where there is one,
// else GTK's own) for saving, modal to the page's window, with its question
// before replacing a file.
class CGtkSaveChooser : public ISaveChooser {
public:
    void Ask(GtkWindow* parent, const std::string& folder, const std::string& name,
             std::function<void(const std::string& path)> done) override;
};

}  // namespace gtkplatform

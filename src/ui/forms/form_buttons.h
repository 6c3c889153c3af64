#pragma once
// A form's buttons as one table: each row names the button (as the layout
// dump and the end-to-end checks call it), the field that holds it, its
// bitmaps, its place and what a release on it does. The form builds its
// buttons from the table, and its click handler looks the released control
// up there.

#include <optional>
#include <span>

#include "platform/shell.h"
#include "ui/forms/link_pages.h"
#include "ui/forms/window_host.h"
#include "ui/toolkit/zr_button.h"

template <class Form>
struct SFormButton {
    const char* name;
    CZRButton Form::*field;
    ButtonBitmaps bitmaps;
    // The rectangle in window coordinates; none where the form lays the
    // button out itself.
    std::optional<WindowRect> bounds;
    // A release opens this page in the player's browser; with None it runs
    // action instead, whose answer is the click's.
    ELinkPage link = ELinkPage::None;
    bool (Form::*action)() = nullptr;
    // The second picture set of a button that switches pictures.
    std::optional<ButtonBitmaps> alternate;
};

// The row of the control, or null when it is none of the table's buttons.
template <class Form>
const SFormButton<Form>* FindFormButton(std::span<const SFormButton<Form>> table, const Form& form,
                                        const CZRBaseControl* control) {
    for (const SFormButton<Form>& row : table) {
        if (&(form.*row.field) == control) {
            return &row;
        }
    }
    return nullptr;
}

// Carries out a release on the row's button: its page or its action.
template <class Form>
bool RunFormButton(Form& form, const SFormButton<Form>& row, platform::IShell& shell,
                   const IWindowHost& host) {
    if (row.link != ELinkPage::None) {
        OpenLinkPage(shell, host, row.link);
        return true;
    }
    return row.action != nullptr && (form.*row.action)();
}

// The six edit dialogs of the advanced options window, one per kind of entry, each in a file of its own
// (frm_adv_<kind>.h; the changeout and skip dialogs over adv_code_dialog.h). Each shows one entry of
// the store for adding (mode Add, empty fields) or editing (mode Edit, filled from the store by its key,
// the key fields disabled), and its Display makes the store call itself before returning the button
// that closed it: "Save", "Delete" or "Cancel".
//
// The texts the store joins with "||" (login ID, password, route number, meter ID) are refused when
// they hold "||" themselves, since the store would split them when it is read again.
#pragma once

#include "ui/adv_code_dialog.h"
#include "ui/frm_adv_changeout.h"
#include "ui/frm_adv_favorite.h"
#include "ui/frm_adv_login.h"
#include "ui/frm_adv_message.h"
#include "ui/frm_adv_skip.h"
#include "ui/frm_adv_token.h"

#pragma once
// Field controls with the event rules the windows are written against:
// events are signals named as the windows name them (Change, Click,
// Validate, ...). Handlers are connected directly; the reference arguments
// (KeyPress, Validate) are written back by the handler.
#include "platform/accesskey.h"
#include "platform/checkbox.h"
#include "platform/clipboard.h"
#include "platform/combobox.h"
#include "platform/commandbutton.h"
#include "platform/datepicker.h"
#include "platform/dirlist.h"
#include "platform/drivelist.h"
#include "platform/filelist.h"
#include "platform/frame.h"
#include "platform/label.h"
#include "platform/listbox.h"
#include "platform/longtextbox.h"
#include "platform/monthview.h"
#include "platform/multilinetextbox.h"
#include "platform/optionbutton.h"
#include "platform/progressbar.h"
#include "platform/syscolor.h"
#include "platform/tabstrip.h"
#include "platform/textbox.h"
#include "platform/timercontrol.h"
#include "platform/twips.h"
#include "platform/waitcursor.h"

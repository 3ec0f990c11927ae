#pragma once
// The maker's controls that the main window holds.
#include "platform/maker/HSplitterBar.h"
#include "platform/maker/ZymChat.h"
#include "platform/maker/ZymList.h"
#include "platform/maker/ZymSckClient.h"
#include "platform/maker/ZymTimeBar.h"
#include "platform/maker/ZymWeb.h"

#pragma once
// Runs of the real program under test answer its system boxes through a file instead of a screen:
// with KOVA_SYSTEMBOX_LOG naming a file, each box is appended there as one line
// "<error|warning|information>\t<title>\t<text>" and answered at once, as if OK were pressed.
// Without the variable nothing changes.
bool InstallSystemBoxLogFromEnvironment();

#pragma once

// In the standalone program, an interrupt or terminate signal (Ctrl+C, logout) quits through the
// program's normal quit path, which saves the sound and the audio setup to the settings file as
// closing the window does. Does nothing inside a plug-in host, and nothing on a second call.
// [message thread]
void quitOnTerminationSignals();

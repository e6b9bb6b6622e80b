#pragma once

// Asks for the mod folder with the platform's folder dialog, starting in the
// working directory, and makes the chosen folder the working directory. A
// folder that cannot be entered is reported in an error box and asked for
// again; one without a sys folder is opened only when the user says so.
// Returns false when the user cancels. Needs the application object.
bool ChooseModFolder();

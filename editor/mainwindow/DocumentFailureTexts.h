#pragma once
#include <string>

class fileinfoclass;

// The box of a failed save: the cause the save met with advice that fits it, or, where no cause
// is known, the usual words. Shown is the name the box gives.
std::string SaveErrorText(const std::string& Shown, const fileinfoclass* Doc);

// The box of a file that could not be opened: what the program cannot use of its name, the
// cause the load met for a file that is there, or the usual words for one that is not.
std::string OpenFailureText(const std::string& Name, const fileinfoclass* Doc);
// Why the document could not be reloaded from its file: what the load met where the file stands
// (another program holding it, say), or where it does not, that it may have been moved.
std::string ReloadFailureText(const std::string& Name, const fileinfoclass* Doc);

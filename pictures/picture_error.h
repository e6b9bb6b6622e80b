#pragma once

#include <stdexcept>
#include <string>

// A picture that could not be shown: its what() is the text the user sees,
// for example "Bitmap image is not valid".
class PictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

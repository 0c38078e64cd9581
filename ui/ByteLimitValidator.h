#pragma once
// Refuses an edit that would make the text longer than a number of bytes
// (as BytesFromText counts them), as a full field refuses a key.

#include <QValidator>

#include "ui/ByteText.h"

namespace vekkar {

class ByteLimitValidator : public QValidator {
public:
    ByteLimitValidator(std::size_t maxBytes, QObject* parent) : QValidator(parent), maxBytes_(maxBytes) {}

    State validate(QString& input, int&) const override {
        return ByteLength(input) <= maxBytes_ ? Acceptable : Invalid;
    }

private:
    std::size_t maxBytes_;
};

}  // namespace vekkar

// SPDX-License-Identifier: MIT
#pragma once
// Holds a text to a number of bytes (as BytesFromText counts them). An
// edit that would pass the bound is cut at the last whole character that
// fits: of a paste, the part before the cursor is kept as far as it fits,
// and a key typed at the bound is refused, as a full field refuses it.

#include <QValidator>

namespace vekkar {

class ByteLimitValidator : public QValidator {
    Q_OBJECT
public:
    ByteLimitValidator(std::size_t maxBytes, QObject* parent) : QValidator(parent), maxBytes_(maxBytes) {}

    State validate(QString& input, int& position) const override;

private:
    std::size_t maxBytes_;
};

}  // namespace vekkar

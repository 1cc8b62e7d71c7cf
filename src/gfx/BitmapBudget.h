#pragma once

#include <QtGlobal>

#include <memory>

namespace gfx {

class BitmapClaim;

// The bytes of bitmap memory that renders may hold at once. Whoever holds bitmaps (an object's
// render caches, the export picture) holds a claim on their bytes, and a stage asks for its
// claim before it allocates: a claim that does not fit is refused, so the stage fails with a
// reason instead of the process running out of memory. Claims give their bytes back when they
// go, and may outlive the budget.
class BitmapBudget {
public:
    explicit BitmapBudget(qint64 limit);

    qint64 limit() const;
    void setLimit(qint64 limit);
    qint64 used() const;
    qint64 available() const;

    // Makes `claim` hold `bytes` of this budget (releasing whatever it held before, of this or
    // another budget). False, with the claim unchanged, when they do not fit.
    [[nodiscard]] bool resize(BitmapClaim& claim, qint64 bytes);

private:
    struct Account;
    friend class BitmapClaim;
    std::shared_ptr<Account> m_account;
};

// Bytes held against a budget, given back on release or destruction. Move-only.
class BitmapClaim {
public:
    BitmapClaim() = default;
    BitmapClaim(BitmapClaim&& other) noexcept;
    BitmapClaim& operator=(BitmapClaim&& other) noexcept;
    BitmapClaim(const BitmapClaim&) = delete;
    BitmapClaim& operator=(const BitmapClaim&) = delete;
    ~BitmapClaim() { release(); }

    qint64 bytes() const { return m_bytes; }
    void release();

private:
    friend class BitmapBudget;
    std::shared_ptr<BitmapBudget::Account> m_account;
    qint64 m_bytes = 0;
};

// Beyond any bitmap a budget holds, and far enough below the 64-bit range that budgets
// computed as a few dozen times a bitmap's bytes stay exact.
constexpr qint64 kMaxCountedBitmapBytes = qint64(1) << 52;

// The bytes of a 32-bit bitmap of that size, at most the count above (sizes read from files
// reach 2^31 on each side, whose product overflows).
constexpr qint64 bitmapBytes(qint64 width, qint64 height)
{
    if (width <= 0 || height <= 0)
        return 0;
    if (width > kMaxCountedBitmapBytes / 4 / height)
        return kMaxCountedBitmapBytes;
    return width * height * 4;
}

} // namespace gfx

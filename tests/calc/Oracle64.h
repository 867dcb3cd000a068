/*
 * Holds one MPFR number at the extended type's 64-bit width so tests can compute reference results
 * independently of the code under test. Every operator builds a fresh object through apply. A
 * computation ends by converting to long double or to a rounded int64.
 */
#pragma once
// The tests' independent arithmetic: MPFR at the extended format's 64-bit
// precision, every operation rounded to nearest, ties to even.
#include <mpfr.h>

#include <cstdint>
#include <optional>
#include <string>

namespace velmora::test {

// One 64-bit-significand number; each operation rounds to nearest, ties to even.
class Oracle64 {
  public:
    // Every constructor delegates here first, so m_value is initialised at 64 bits before any
    // value is set; copy assignment relies on that and only copies the value.
    Oracle64() { mpfr_init2(m_value, 64); }
    explicit Oracle64(const std::string& decimal, mpfr_prec_t precision = 64) : Oracle64() {
        // At another precision the decimal is rounded twice. At 53 bits the second rounding is
        // exact, since any 53-bit value fits in 64.
        if (precision == 64) {
            mpfr_set_str(m_value, decimal.c_str(), 10, MPFR_RNDN);
        } else {
            // Rounded to `precision` first: a double's rate enters as its exact value.
            mpfr_t narrow;
            mpfr_init2(narrow, precision);
            mpfr_set_str(narrow, decimal.c_str(), 10, MPFR_RNDN);
            mpfr_set(m_value, narrow, MPFR_RNDN);
            mpfr_clear(narrow);
        }
    }
    // Exact for any int64, because 64 bits of precision hold every magnitude up to 2^63.
    explicit Oracle64(std::int64_t exact) : Oracle64() { mpfr_set_si(m_value, exact, MPFR_RNDN); }
    Oracle64(const Oracle64& other) : Oracle64() { mpfr_set(m_value, other.m_value, MPFR_RNDN); }
    Oracle64& operator=(const Oracle64& other) {
        mpfr_set(m_value, other.m_value, MPFR_RNDN);
        return *this;
    }
    // Each object owns its own mpfr_t and clears it here; copies initialise their own storage.
    ~Oracle64() { mpfr_clear(m_value); }

    friend Oracle64 operator+(const Oracle64& a, const Oracle64& b) {
        return apply(mpfr_add, a, b);
    }
    friend Oracle64 operator-(const Oracle64& a, const Oracle64& b) {
        return apply(mpfr_sub, a, b);
    }
    friend Oracle64 operator*(const Oracle64& a, const Oracle64& b) {
        return apply(mpfr_mul, a, b);
    }
    friend Oracle64 operator/(const Oracle64& a, const Oracle64& b) {
        return apply(mpfr_div, a, b);
    }
    Oracle64 operator-() const {
        Oracle64 result;
        mpfr_neg(result.m_value, m_value, MPFR_RNDN);
        return result;
    }
    friend bool operator<(const Oracle64& a, const Oracle64& b) {
        return mpfr_less_p(a.m_value, b.m_value) != 0;
    }
    friend bool operator>=(const Oracle64& a, const Oracle64& b) {
        return mpfr_greaterequal_p(a.m_value, b.m_value) != 0;
    }
    static Oracle64 fromExtended(long double exact) {
        Oracle64 result;
        mpfr_set_ld(result.m_value, exact, MPFR_RNDN);
        return result;
    }
    bool isZero() const { return mpfr_zero_p(m_value) != 0; }
    friend bool operator<=(const Oracle64& a, const Oracle64& b) {
        return mpfr_lessequal_p(a.m_value, b.m_value) != 0;
    }
    long double toExtended() const { return mpfr_get_ld(m_value, MPFR_RNDN); }
    // The 64-bit-significand number nearest to 10^n.
    static Oracle64 powerOfTen(unsigned long n) {
        Oracle64 result;
        mpfr_ui_pow_ui(result.m_value, 10, n, MPFR_RNDN);
        return result;
    }

    // To the nearest integer, ties to even; none outside the 64-bit range.
    std::optional<std::int64_t> toScaled() const {
        Oracle64 whole;
        // At 64 bits every integer up to 2^64 is exact, so the range test sees the true rounded
        // value.
        mpfr_rint(whole.m_value, m_value, MPFR_RNDN);
        static_assert(sizeof(long) == sizeof(std::int64_t));
        // This range test refuses 2^63 but admits -2^63, matching the uneven int64 range.
        if (!mpfr_fits_slong_p(whole.m_value, MPFR_RNDN)) return std::nullopt;
        return mpfr_get_si(whole.m_value, MPFR_RNDN);
    }

  private:
    using Op = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);
    // The fresh result is at 64 bits, so each binary operation rounds exactly once to that width.
    static Oracle64 apply(Op op, const Oracle64& a, const Oracle64& b) {
        Oracle64 result;
        op(result.m_value, a.m_value, b.m_value, MPFR_RNDN);
        return result;
    }
    mpfr_t m_value;
};

}  // namespace velmora::test

// A copyable callable for the callbacks the engine, the game and the app keep (a button's click,
// a panel's check, a mesh's builder). It is called like std::function and holds the same things,
// but each lambda type costs one call function and, unless its captures are plain bytes, one
// manage function, where std::function makes a class with a vtable of seven or eight per type:
// the web page downloads every one of them.
//
// Captures that fit in three pointers and move without throwing are kept in place; larger ones
// on the heap. Captures that are trivially copyable are copied as bytes and need no manage
// function at all. Calling an empty Function is a fault in the caller and aborts.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature>
class Function;

template <class R, class... Args>
class Function<R(Args...)> {
    static constexpr std::size_t kInPlaceBytes = 3 * sizeof(void*);
    static constexpr std::size_t kInPlaceAlign = alignof(void*) > alignof(double) ? alignof(void*) : alignof(double);

    union Storage {
        void* heap;
        alignas(kInPlaceAlign) unsigned char bytes[kInPlaceBytes];
    };

    enum class Op { Copy, Move, Destroy };
    using Invoke = R (*)(Storage&, Args&&...);
    // Copy: build dst from src. Move: build dst from src and leave src to be forgotten (its
    // destructor has run). Destroy: end src.
    using Manage = void (*)(Op, Storage* dst, Storage* src);

    template <class F>
    static constexpr bool FitsInPlace() {
        return sizeof(F) <= kInPlaceBytes && alignof(F) <= kInPlaceAlign && std::is_nothrow_move_constructible_v<F>;
    }
    // Copied and moved as raw bytes, nothing to end.
    template <class F>
    static constexpr bool IsPlainBytes() {
        return FitsInPlace<F>() && std::is_trivially_copyable_v<F> && std::is_trivially_destructible_v<F>;
    }
    template <class F>
    static constexpr bool kInPlace = FitsInPlace<F>();

    template <class F>
    static F& Target(Storage& s) {
        if constexpr (kInPlace<F>)
            return *std::launder(reinterpret_cast<F*>(s.bytes));
        else
            return *static_cast<F*>(s.heap);
    }

    template <class F>
    static R Call(Storage& s, Args&&... args) {
        if constexpr (std::is_void_v<R>)
            Target<F>(s)(std::forward<Args>(args)...);
        else
            return Target<F>(s)(std::forward<Args>(args)...);
    }

    template <class F>
    static void ManageOf(Op op, Storage* dst, Storage* src) {
        if constexpr (kInPlace<F>) {
            F& from = Target<F>(*src);
            switch (op) {
                case Op::Copy:
                    ::new (static_cast<void*>(dst->bytes)) F(from);
                    break;
                case Op::Move:
                    ::new (static_cast<void*>(dst->bytes)) F(std::move(from));
                    from.~F();
                    break;
                case Op::Destroy:
                    from.~F();
                    break;
            }
        } else {
            switch (op) {
                case Op::Copy:
                    dst->heap = new F(Target<F>(*src));
                    break;
                case Op::Move:
                    dst->heap = src->heap;
                    break;
                case Op::Destroy:
                    delete static_cast<F*>(src->heap);
                    break;
            }
        }
    }

    template <class F>
    static constexpr bool kAccepts =
        !std::is_same_v<std::remove_cvref_t<F>, Function> && std::is_invocable_r_v<R, std::decay_t<F>&, Args...> &&
        std::is_copy_constructible_v<std::decay_t<F>>;

public:
    using result_type = R;

    Function() noexcept = default;
    Function(std::nullptr_t) noexcept {}  // NOLINT: converts like std::function

    template <class F, class = std::enable_if_t<kAccepts<F>>>
    Function(F&& f) {  // NOLINT: converts like std::function
        using Fn = std::decay_t<F>;
        if constexpr (std::is_pointer_v<std::remove_reference_t<F>>) {
            if (f == nullptr) return;  // a null function pointer makes an empty Function
        }
        if constexpr (kInPlace<Fn>)
            ::new (static_cast<void*>(storage_.bytes)) Fn(std::forward<F>(f));
        else
            storage_.heap = new Fn(std::forward<F>(f));
        invoke_ = &Call<Fn>;
        if constexpr (!IsPlainBytes<Fn>()) manage_ = &ManageOf<Fn>;
    }

    Function(const Function& other) : invoke_(other.invoke_), manage_(other.manage_) {
        if (manage_)
            manage_(Op::Copy, &storage_, const_cast<Storage*>(&other.storage_));
        else
            storage_ = other.storage_;
    }

    Function(Function&& other) noexcept : invoke_(other.invoke_), manage_(other.manage_) { TakeFrom(other); }

    Function& operator=(const Function& other) {
        if (this != &other) *this = Function(other);
        return *this;
    }

    Function& operator=(Function&& other) noexcept {
        if (this != &other) {
            Reset();
            invoke_ = other.invoke_;
            manage_ = other.manage_;
            TakeFrom(other);
        }
        return *this;
    }

    Function& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }

    template <class F, class = std::enable_if_t<kAccepts<F>>>
    Function& operator=(F&& f) {
        *this = Function(std::forward<F>(f));
        return *this;
    }

    ~Function() { Reset(); }

    explicit operator bool() const noexcept { return invoke_ != nullptr; }
    friend bool operator==(const Function& f, std::nullptr_t) noexcept { return !f; }

    R operator()(Args... args) const {
        if (!invoke_) std::abort();
        return invoke_(storage_, std::forward<Args>(args)...);
    }

private:
    // Moves other's target here (invoke_ and manage_ already copied) and leaves other empty.
    void TakeFrom(Function& other) noexcept {
        if (manage_)
            manage_(Op::Move, &storage_, &other.storage_);
        else
            storage_ = other.storage_;
        other.invoke_ = nullptr;
        other.manage_ = nullptr;
    }

    void Reset() noexcept {
        if (manage_) manage_(Op::Destroy, nullptr, &storage_);
        invoke_ = nullptr;
        manage_ = nullptr;
    }

    // Called through a const Function, as std::function's target is: the target itself may change.
    mutable Storage storage_{};
    Invoke invoke_ = nullptr;
    Manage manage_ = nullptr;
};

}  // namespace engine

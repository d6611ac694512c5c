#pragma once
// ComPointer: owns one reference to a COM interface and releases it when it goes.

template <typename Interface>
class ComPointer {
public:
    ComPointer() : pointer_(nullptr) {}
    ~ComPointer() { reset(); }
    ComPointer(const ComPointer&) = delete;
    ComPointer& operator=(const ComPointer&) = delete;

    bool isSet() const { return pointer_ != nullptr; }
    Interface* get() const { return pointer_; }
    Interface* operator->() const { return pointer_; }

    // Releases the held reference (if any); the address to receive a new one, for the system
    // calls that hand an interface out through a void** or Interface** argument.
    void** receive()
    {
        reset();
        return reinterpret_cast<void**>(&pointer_);
    }
    // Releases the held reference, if any.
    void reset()
    {
        if (pointer_) {
            pointer_->Release();
            pointer_ = nullptr;
        }
    }

private:
    Interface* pointer_;
};

#pragma once
// The family's base of controls that host an ActiveX control: what the design kit asks of one.

#include <cstdint>
#include <string>

#include "controls/foundation/ActiveXControls.h"
#include "framework/ui/Controls.h"

struct IDispatch;

class TCustomHSOleControl : public TWinControl, public THSOleClassText {
    ZEL_DECLARE_CLASS(TCustomHSOleControl)
public:
    explicit TCustomHSOleControl(TComponent* AOwner) : TWinControl(AOwner) {}
    // The control's automation object, nil while it has none; the caller releases what it gets.
    virtual IDispatch* GetOleObject() const = 0;
    // Binds event Index of the control's event interface to the handler named Name; an empty name
    // unbinds it.
    virtual void SetEvent(int32_t Index, const std::string& Name) = 0;
    // The handler bound to event Index; empty when none.
    virtual std::string GetEvent(int32_t Index) const = 0;
};

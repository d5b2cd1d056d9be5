#pragma once
// The pointer notices a component can take: derive from the interfaces you need.
// The event system sends each notice to the nearest object, from the hit object up
// through its ancestors, that has an enabled component taking it, and there to every
// such component in order.
//
//   press        IPointerDownHandler on the hit (or above)
//   release      IPointerUpHandler on the pressed object; IPointerClickHandler on the
//                pressed object when the release is over it and no drag took place
//   drag         IBeginDragHandler once the pointer has moved the drag threshold from
//                the press, then IDragHandler on every movement; on release
//                IDropHandler on the object under the pointer, then IEndDragHandler
//                on the dragged object. The dragged object is the IDragHandler above
//                the pressed object.

namespace engine {

class PointerEventData;

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void onPointerDown(PointerEventData& event) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void onPointerUp(PointerEventData& event) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void onPointerClick(PointerEventData& event) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void onBeginDrag(PointerEventData& event) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void onDrag(PointerEventData& event) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void onEndDrag(PointerEventData& event) = 0;
};

class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void onDrop(PointerEventData& event) = 0;
};

} // namespace engine

import { useEffect, useRef } from 'react';

/**
 * A ref for an end marker, the last child of a scrolling box, that is brought into view whenever
 * `trigger` changes while `enabled`: the box is scrolled to its end. Only the box scrolls, never the
 * page around it, so what the user is reading elsewhere on the page stays where it is.
 */
export function useEndMarker(trigger: unknown, enabled = true) {
  const marker = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (!enabled) return;
    const box = marker.current?.parentElement;
    if (box) box.scrollTop = box.scrollHeight;
  }, [trigger, enabled]);
  return marker;
}

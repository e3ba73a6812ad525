import { useEffect, useRef } from 'react';

/**
 * A ref for an end marker that is scrolled into view (nearest edge) whenever `trigger` changes
 * while `enabled`; a failure to scroll is ignored.
 */
export function useEndMarker(trigger: unknown, enabled = true) {
  const marker = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (!enabled) return;
    try {
      marker.current?.scrollIntoView?.({ block: 'nearest' });
    } catch {
      // Scrolling is only a convenience.
    }
  }, [trigger, enabled]);
  return marker;
}

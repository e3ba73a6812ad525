import { useEffect, useRef } from 'react';

/**
 * A ref for an end marker, the last child of a scrolling box, that is brought into view whenever
 * `trigger` changes while `enabled`: the box is scrolled to its end. Only the box scrolls, never the
 * page around it, so what the user is reading elsewhere on the page stays where it is.
 *
 * A box out of sight is not laid out (its panel is skipped while off screen), so scrolling it then
 * would cost a layout of the whole panel for nothing: it is scrolled once it comes into view.
 */
export function useEndMarker(trigger: unknown, enabled = true) {
  const marker = useRef<HTMLDivElement>(null);
  const inView = useRef(true);
  const pending = useRef(false);

  // The box may come and go with `enabled` (a collapsed chat has none): watch the one there is.
  useEffect(() => {
    const box = marker.current?.parentElement;
    if (!box || typeof IntersectionObserver === 'undefined') return;
    const watch = new IntersectionObserver(([entry]) => {
      inView.current = entry.isIntersecting;
      if (inView.current && pending.current) {
        pending.current = false;
        box.scrollTop = box.scrollHeight;
      }
    });
    watch.observe(box);
    return () => watch.disconnect();
  }, [enabled]);

  useEffect(() => {
    if (!enabled) return;
    const box = marker.current?.parentElement;
    if (!box) return;
    if (inView.current) box.scrollTop = box.scrollHeight;
    else pending.current = true;
  }, [trigger, enabled]);
  return marker;
}

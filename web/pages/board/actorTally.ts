// Who the events name, kept up to date one event at a time: the page keeps the last 200 events,
// and an event coming in or going out touches only the names it carries, not all 200.
import type { ExecutionEvent } from '../../api/eventStream';

/** The event's actor and its data's owner, trimmed, each once; the empty ones are left out. */
function namesOf(event: ExecutionEvent): string[] {
  const names = new Set([(event.actor ?? '').trim(), (event.data?.owner ?? '').trim()]);
  names.delete('');
  return [...names];
}

/**
 * The names of a window of events in the order each was first seen there. Events join at the
 * newest end and leave at the oldest; the list of names keeps its identity while it is unchanged.
 */
export function createActorTally() {
  // For each name, where the events in the window name it, oldest first.
  const positions = new Map<string, number[]>();
  let nextPosition = 0;
  let actors: readonly string[] = [];

  return {
    actors: () => actors,
    add(event: ExecutionEvent): void {
      // The actor comes before the owner of the same event.
      const names = namesOf(event);
      for (const [k, name] of names.entries()) {
        const position = nextPosition + k;
        const seen = positions.get(name);
        if (seen) seen.push(position);
        else {
          positions.set(name, [position]);
          actors = [...actors, name];
        }
      }
      nextPosition += names.length;
    },
    /** Takes out the oldest event of the window. */
    dropOldest(event: ExecutionEvent): void {
      let moved = false;
      for (const name of namesOf(event)) {
        const seen = positions.get(name)!;
        seen.shift();
        if (seen.length === 0) positions.delete(name);
        moved = true;
      }
      if (!moved) return;
      const next = [...positions.keys()].sort((a, b) => positions.get(a)![0] - positions.get(b)![0]);
      if (next.some((name, i) => name !== actors[i]) || next.length !== actors.length) actors = next;
    },
  };
}

import { useEffect, useRef, useState } from 'react';
import { subscribeExecutionEvents, type StreamStatus } from '../../api/eventStream';
import { INITIAL_FEED, createFeed, reloadsBoard, reloadsTasks, type FeedView } from './executionFeed';
import { onNextDraw } from './nextDraw';

export const FEED_POLL_INTERVAL_MS = 4000;

interface FeedOptions {
  /** Reloads the tasks; under the stream's polling fallback it runs every 4000 ms. */
  reloadTasks: () => unknown;
  /** Reloads the board at once. */
  reloadBoard: () => void;
  /** Whether the page shows the events themselves (its trail while the board has no activity). */
  followEvents: boolean;
}

/**
 * Follows the project's events while the page is shown; without a project the connection is
 * offline. Each event reloads the board and the tasks as its action asks, at once; the page is drawn
 * again only for what it shows of the events: the actors, the pipeline step, and the events
 * themselves while it follows them.
 */
export function useExecutionFeed(pid: string, { reloadTasks, reloadBoard, followEvents }: FeedOptions) {
  const [view, setView] = useState<FeedView>(INITIAL_FEED);
  const [connection, setConnection] = useState<StreamStatus>('connecting');
  const following = useRef(followEvents);
  const feed = useRef<ReturnType<typeof createFeed> | null>(null);

  useEffect(() => {
    following.current = followEvents;
    if (followEvents && feed.current) setView(feed.current.view(true));
  }, [followEvents]);

  useEffect(() => {
    if (!pid) {
      setConnection('offline');
      return;
    }
    // Callbacks arriving after the page has gone change nothing.
    let shown = true;
    // The stream reports "live" after every batch: the page hears of it only when it changes.
    let reported: StreamStatus | null = null;
    const events = createFeed();
    feed.current = events;
    const stop = subscribeExecutionEvents(pid, {
      onEvent: (event) => {
        if (!shown) return;
        if (events.add(event) || following.current) {
          onNextDraw(feed, () => shown && setView(events.view(following.current)));
        }
        if (reloadsBoard(event)) reloadBoard();
        if (reloadsTasks(event)) reloadTasks();
      },
      onStatus: (status) => {
        if (!shown || status === reported) return;
        reported = status;
        setConnection(status);
      },
      poll: () => (shown ? reloadTasks() : undefined),
      pollIntervalMs: FEED_POLL_INTERVAL_MS,
    });
    return () => {
      shown = false;
      stop();
    };
  }, [pid, reloadTasks, reloadBoard]);

  return { ...view, connection };
}

import { useCallback, useEffect, useState } from 'react';
import { subscribeExecutionEvents, type StreamStatus } from '../../api/eventStream';
import { INITIAL_FEED, reduceFeed, reloadsTasks } from './executionFeed';

export const FEED_POLL_INTERVAL_MS = 4000;

/**
 * Follows the project's events while the page is shown; without a project the connection is
 * offline. Under the stream's polling fallback `reloadTasks` runs every 4000 ms.
 */
export function useExecutionFeed(pid: string, reloadTasks: () => unknown) {
  const [feed, setFeed] = useState(INITIAL_FEED);
  const [connection, setConnection] = useState<StreamStatus>('connecting');

  useEffect(() => {
    if (!pid) {
      setConnection('offline');
      return;
    }
    // Callbacks arriving after the page has gone change nothing.
    let shown = true;
    const stop = subscribeExecutionEvents(pid, {
      onEvent: (event) => {
        if (!shown) return;
        setFeed((current) => reduceFeed(current, event));
        if (reloadsTasks(event)) void reloadTasks();
      },
      onStatus: (status) => shown && setConnection(status),
      poll: () => (shown ? reloadTasks() : undefined),
      pollIntervalMs: FEED_POLL_INTERVAL_MS,
    });
    return () => {
      shown = false;
      stop();
    };
  }, [pid, reloadTasks]);

  const refreshBoard = useCallback(
    () => setFeed((current) => ({ ...current, refreshKey: current.refreshKey + 1 })),
    [],
  );
  return { ...feed, connection, refreshBoard };
}

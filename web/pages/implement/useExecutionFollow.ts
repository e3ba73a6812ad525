import { useEffect, useRef } from 'react';
import { subscribeExecutionEvents, type ExecutionEvent, type StreamStatus } from '../../api/eventStream';
import { describeRecovery } from '../../api/executionRecovery';

const REFRESHING_ACTION = /file|artifact|report|settle/i;
const SETTLING_ACTION = /settle/i;

interface FollowHandlers {
  advance: (event: ExecutionEvent) => void;
  refresh: (pid: string) => unknown;
  settle: () => void;
  onStatus: (status: StreamStatus) => void;
  onRecoveryNote: (note: string) => void;
}

/**
 * Follows the project's execution events while `following` holds; leaving that state or the page
 * unsubscribes, and whatever the stream still delivers afterwards is ignored.
 */
export function useExecutionFollow(projectId: string, following: boolean, handlers: FollowHandlers) {
  const latest = useRef(handlers);
  latest.current = handlers;

  useEffect(() => {
    if (!projectId || !following) return;
    let active = true;
    const unsubscribe = subscribeExecutionEvents(projectId, {
      onEvent: (event) => {
        if (!active) return;
        const { advance, refresh, settle } = latest.current;
        advance(event);
        const action = event.action ?? '';
        if (REFRESHING_ACTION.test(action)) void refresh(projectId);
        if (SETTLING_ACTION.test(action)) {
          active = false;
          settle();
        }
      },
      onStatus: (status) => active && latest.current.onStatus(status),
      onRecovery: (recovery) => active && latest.current.onRecoveryNote(describeRecovery(recovery)),
      poll: () => (active ? latest.current.refresh(projectId) : undefined),
    });
    return () => {
      active = false;
      unsubscribe();
    };
  }, [projectId, following]);
}

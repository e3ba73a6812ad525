import { useCallback, useEffect, useMemo, useState } from 'react';
import { recordImplementHandOver, type ImplementTarget } from '../pages/handover/handOver';
import { GO_STAGE_EVENT } from '../pages/handover/stageRequest';
import { guardPage, type PageKey } from './nav';
import { stringOf } from '../lib/readers';

const GO_STAGES = ['clarify', 'implement', 'board'];

/** The stage an event asks for: its detail when that is a text, else the detail's `stage`. */
function requestedStage(detail: unknown): string {
  if (typeof detail === 'string') return detail;
  return stringOf((detail as { stage?: unknown } | null | undefined)?.stage);
}

export interface FrameCallbacks {
  onGoVisual: () => void;
  onGoImplement: (target?: ImplementTarget) => void;
  onGoStage: (stage: string) => void;
}

/**
 * The frame's current page, kept within what the role may see, and the pages' hand-over
 * callbacks, whose identity lasts as long as the frame.
 */
export function useFrameNavigation(role: string | null | undefined) {
  const [page, setPage] = useState<PageKey>('demands');

  useEffect(() => {
    const allowed = guardPage(page, role);
    if (allowed !== page) setPage(allowed);
  }, [page, role]);

  const onGoVisual = useCallback(() => setPage('visual'), []);
  const onGoImplement = useCallback((target?: ImplementTarget) => {
    recordImplementHandOver(target);
    setPage('implement');
  }, []);
  const onGoStage = useCallback(
    (stage: string) => {
      if (stage === 'clarify') setPage('flow');
      else if (stage === 'implement') onGoImplement();
      else setPage('visual');
    },
    [onGoImplement],
  );

  useEffect(() => {
    const onEvent = (event: Event) => {
      const stage = requestedStage((event as CustomEvent).detail);
      if (GO_STAGES.includes(stage)) onGoStage(stage);
    };
    window.addEventListener(GO_STAGE_EVENT, onEvent);
    return () => window.removeEventListener(GO_STAGE_EVENT, onEvent);
  }, [onGoStage]);

  const callbacks = useMemo<FrameCallbacks>(
    () => ({ onGoVisual, onGoImplement, onGoStage }),
    [onGoVisual, onGoImplement, onGoStage],
  );
  return { page, setPage, callbacks };
}

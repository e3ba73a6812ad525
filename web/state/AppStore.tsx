import {
  createContext,
  useCallback,
  useContext,
  useEffect,
  useMemo,
  useRef,
  useState,
  type ReactNode,
} from 'react';
import { getStorage } from '../api/tokenStore';
import { APP_STATE_KEY, SESSION_KEYS, defaultAppState, greetingChat, parseStoredAppState } from './appState';
import { localDateTime, timeOfDay } from './clock';
import { randomChars } from './randomId';
import type { AppState, ChatMessage, Enterprise, Role } from './types';
import { dropUnreadableSessionId } from './storedSessionId';
import { readUser } from './userRecord';
import { STAGE_COUNT, createWorkflow, reduceWorkflow, type Review, type Workflow } from './workflow';

export interface DispatchResult {
  accepted: boolean;
  reason: string;
  note: string;
}

export interface AppActions {
  login: (
    phone: string,
    enterprise: Enterprise | null,
    department: string,
    name?: string,
    role?: Role | string,
  ) => void;
  setRole: (role: Role | string) => void;
  logout: () => void;
  setStageIndex: (index: number) => void;
  addChat: (role: ChatMessage['role'], text: string) => void;
  addReview: (review: Partial<Review> & Omit<Review, 'id' | 'cycle'>) => void;
  dispatch: (type: string, options?: { comment?: string }) => DispatchResult;
  resetWorkflow: () => void;
}

export interface AppStore extends AppState, AppActions {
  /**
   * Which project the workflow is: a number that grows each time a fresh workflow replaces the
   * current one (RESET, `resetWorkflow`, logout), so that what was loaded for one project is never
   * taken for the next one's. Kept in memory only: a page opened again loads afresh anyway.
   */
  project: number;
  stageIndex: number;
  cycle: number;
  reviews: Review[];
  maxStageReached: number;
  isDone: boolean;
}

export const AppContext = createContext<AppStore | null>(null);

const nextProject = (project: number) => project + 1;

const STAGE_ORDER = ['interview', 'requirement', 'solution', 'tasks', 'execute', 'accept'];

export function maxStageReached(wf: Workflow): number {
  return wf.reviews.reduce((max, r) => Math.max(max, STAGE_ORDER.indexOf(r.stage) + 1), wf.stageIndex);
}

function loadAppState(): AppState {
  dropUnreadableSessionId();
  try {
    return parseStoredAppState(getStorage()?.getItem(APP_STATE_KEY) ?? null);
  } catch {
    return defaultAppState();
  }
}

function saveAppState(state: AppState): void {
  try {
    getStorage()?.setItem(APP_STATE_KEY, JSON.stringify(state));
  } catch {
    // The state lives on in memory.
  }
}

function removeSessionKeys(): void {
  for (const key of SESSION_KEYS) {
    try {
      getStorage()?.removeItem(key);
    } catch {
      // Nothing to keep clean.
    }
  }
}

const chatLine = (role: ChatMessage['role'], text: string): ChatMessage => ({
  id: `m${Date.now()}-${randomChars(3)}`,
  role,
  text,
  time: timeOfDay(),
});

export function AppProvider({ children }: { children: ReactNode }) {
  const [state, setState] = useState<AppState>(loadAppState);
  const [project, setProject] = useState(0);
  // The latest state, also between a change and its render, so that two quick actions (a double
  // click on a gate) each decide against what the other already did.
  const latest = useRef(state);

  const update = useCallback((change: (current: AppState) => AppState) => {
    latest.current = change(latest.current);
    setState(latest.current);
  }, []);

  useEffect(() => saveAppState(state), [state]);

  const actions = useMemo<AppActions>(
    () => ({
      login: (phone, enterprise, department, name, role) =>
        update((s) => ({ ...s, user: readUser({ phone, enterprise, department, name, role }) })),
      setRole: (role) => update((s) => (s.user ? { ...s, user: { ...s.user, role } } : s)),
      logout: () => {
        update((s) => ({ ...s, user: null, wf: createWorkflow(), chat: greetingChat() }));
        setProject(nextProject);
        removeSessionKeys();
      },
      setStageIndex: (index) =>
        update((s) => (index <= s.wf.stageIndex ? { ...s, wf: { ...s.wf, stageIndex: index } } : s)),
      addChat: (role, text) => update((s) => ({ ...s, chat: [...s.chat, chatLine(role, text)] })),
      addReview: (review) =>
        update((s) => ({
          ...s,
          wf: {
            ...s.wf,
            reviews: [
              ...s.wf.reviews,
              { ...review, id: review.id ?? `rv-${Date.now()}`, cycle: review.cycle ?? s.wf.cycle },
            ],
          },
        })),
      dispatch: (type, options) => {
        const result = reduceWorkflow(latest.current.wf, {
          type,
          comment: options?.comment,
          time: localDateTime(),
        });
        if (!result.accepted) return { accepted: false, reason: result.reason, note: '' };
        if (type === 'RESET') setProject(nextProject);
        update((s) => ({
          ...s,
          wf: result.state,
          chat: result.systemNote
            ? [...s.chat, { id: `sys-${Date.now()}`, role: 'ai', text: result.systemNote, time: timeOfDay() }]
            : s.chat,
        }));
        return { accepted: true, reason: result.reason, note: result.systemNote };
      },
      resetWorkflow: () => {
        update((s) => ({ ...s, wf: createWorkflow(), chat: greetingChat() }));
        setProject(nextProject);
      },
    }),
    [update],
  );

  const store = useMemo<AppStore>(
    () => ({
      ...state,
      ...actions,
      project,
      stageIndex: state.wf.stageIndex,
      cycle: state.wf.cycle,
      reviews: state.wf.reviews,
      maxStageReached: maxStageReached(state.wf),
      isDone: state.wf.stageIndex >= STAGE_COUNT,
    }),
    [state, project, actions],
  );

  return <AppContext.Provider value={store}>{children}</AppContext.Provider>;
}

export function useApp(): AppStore {
  const store = useContext(AppContext);
  if (!store) throw new Error('useApp must be used inside AppProvider');
  return store;
}

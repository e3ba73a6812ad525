import { useCallback, useEffect, useRef, useState, type Dispatch, type SetStateAction } from 'react';
import {
  describeMembersError,
  getProjectMembers,
  type ProjectMember,
  type ProjectMembers,
} from '../../api/projectMembers';
import {
  getProjectReport,
  getProjectUiQuality,
  listProjectFiles,
  type ProjectFiles,
  type ProjectReport,
  type UiQualityReport,
} from '../../api/zaqProject';
import { createLatestReloads, type LatestReloads } from '../../kit/latestReloads';
import type { StepEvent } from './implementSteps';

/** The reloads of one project's artifacts: each answer has its own, so each shows as it arrives. */
interface ArtifactLoads {
  files: LatestReloads;
  report: LatestReloads;
  quality: LatestReloads;
  members: LatestReloads;
}

/**
 * What a list shows when it fails: its failed answer while it has shown no good one, else the good
 * one it shows, said failed beside what it holds.
 */
const failedBeside =
  <T extends { ok: boolean }>(answer?: T) =>
  (shown: T | null): T | null =>
    shown?.ok ? { ...shown, ok: false } : (answer ?? shown);

/** The project on show and its reloads. */
interface ShownProject {
  pid: string;
  loads: ArtifactLoads;
}

const notOk = (answer: { ok: boolean }) => !answer.ok;

/** The reloads of one report of the project: an answer not `ok` failed, and is shown as `failedBeside` says. */
const reportReloads = <T extends { ok: boolean }>(
  load: (signal: AbortSignal) => Promise<T>,
  show: (answer: T) => void,
  set: Dispatch<SetStateAction<T | null>>,
) => createLatestReloads<T>({ load, show, failed: notOk, fail: (answer) => set(failedBeside(answer)) });

const stopAll = (shown: ShownProject | null) => {
  if (shown) for (const reloads of Object.values(shown.loads)) reloads.stop();
};

/**
 * What the platform has produced for the project on the page: files, machine report, UI-quality
 * checks and the agent team. Each of the four is shown as soon as it answers, whatever the others
 * do, and answers for a project the page no longer shows are dropped: its loads are cancelled when
 * the project changes or the page goes. Refreshes asked for faster than the platform answers them do
 * not pile up, and an older answer never replaces a newer one (see `createLatestReloads`).
 */
export function useProjectArtifacts(advance: (event: StepEvent) => void, clearError: () => void) {
  const [files, setFiles] = useState<ProjectFiles | null>(null);
  const [report, setReport] = useState<ProjectReport | null>(null);
  const [uiQuality, setUiQuality] = useState<UiQualityReport | null>(null);
  const [members, setMembers] = useState<ProjectMember[] | null>(null);
  const [membersError, setMembersError] = useState('');
  const [membersLoading, setMembersLoading] = useState(false);
  const shownProject = useRef<ShownProject | null>(null);

  useEffect(() => () => stopAll(shownProject.current), []);

  const showMembers = useCallback((answer: ProjectMembers) => {
    setMembersLoading(false);
    setMembersError('');
    if (answer.ok) setMembers(answer.members);
  }, []);

  // The team shown, if any, stays beside the failure.
  const failMembers = useCallback((answer?: ProjectMembers) => {
    setMembersLoading(false);
    setMembersError(describeMembersError(answer ?? { ok: false }));
  }, []);

  const showFiles = useCallback(
    (listed: ProjectFiles) => {
      setFiles(listed);
      const count = listed.files.length;
      if (listed.ok && count > 0) advance({ action: 'files', detail: `观察到 ${count} 个真实产物` });
    },
    [advance],
  );

  const showReport = useCallback(
    (checked: ProjectReport) => {
      setReport(checked);
      if (checked.ok && checked.checks.length > 0) advance({ action: 'report' });
    },
    [advance],
  );

  /** The loads of the project shown, when it is `pid`. */
  const loadsOf = (pid: string) => (shownProject.current?.pid === pid ? shownProject.current.loads : null);

  const refreshArtifacts = useCallback(
    (pid: string) => {
      clearError();
      const shown = loadsOf(pid);
      if (!shown) return;
      setMembersLoading(true);
      for (const reloads of Object.values(shown)) reloads.reload();
    },
    [clearError],
  );

  /** Loads the team again (the member card's retry), through the same reloads as the refreshes. */
  const loadMembers = useCallback((pid: string) => {
    const shown = loadsOf(pid);
    if (!shown) return;
    setMembersLoading(true);
    shown.members.reload();
  }, []);

  /** Forgets everything and shows the given project (empty: none); the previous one's loads stop. */
  const reset = useCallback(
    (pid: string) => {
      stopAll(shownProject.current);
      shownProject.current = pid
        ? {
            pid,
            loads: {
              files: reportReloads((signal) => listProjectFiles(pid, signal), showFiles, setFiles),
              report: reportReloads((signal) => getProjectReport(pid, signal), showReport, setReport),
              quality: reportReloads(
                (signal) => getProjectUiQuality(pid, signal),
                setUiQuality,
                setUiQuality,
              ),
              members: createLatestReloads({
                load: (signal) => getProjectMembers(pid, signal),
                show: showMembers,
                failed: notOk,
                fail: failMembers,
              }),
            },
          }
        : null;
      setFiles(null);
      setReport(null);
      setUiQuality(null);
      setMembers(null);
      setMembersError('');
      setMembersLoading(false);
    },
    [showFiles, showReport, showMembers, failMembers],
  );

  return {
    files,
    report,
    uiQuality,
    members,
    membersError,
    membersLoading,
    refreshArtifacts,
    loadMembers,
    reset,
  };
}

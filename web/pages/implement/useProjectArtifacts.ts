import { useCallback, useRef, useState } from 'react';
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

interface ArtifactsAnswer {
  files: ProjectFiles;
  report: ProjectReport;
  quality: UiQualityReport;
  members: ProjectMembers;
}

/** One refresh: its requests go one after the other, so that a refresh holds one request at a time. */
async function loadArtifacts(pid: string): Promise<ArtifactsAnswer> {
  const files = await listProjectFiles(pid);
  const report = await getProjectReport(pid);
  const quality = await getProjectUiQuality(pid);
  const members = await getProjectMembers(pid);
  return { files, report, quality, members };
}

/**
 * What the platform has produced for the project on the page: files, machine report, UI-quality
 * checks and the agent team. Answers for a project the page no longer shows are dropped. Refreshes
 * asked for faster than the platform answers them do not pile up, and an older answer never replaces
 * a newer one (see `createLatestReloads`).
 */
export function useProjectArtifacts(advance: (event: StepEvent) => void, clearError: () => void) {
  const [files, setFiles] = useState<ProjectFiles | null>(null);
  const [report, setReport] = useState<ProjectReport | null>(null);
  const [uiQuality, setUiQuality] = useState<UiQualityReport | null>(null);
  const [members, setMembers] = useState<ProjectMember[] | null>(null);
  const [membersError, setMembersError] = useState('');
  const [membersLoading, setMembersLoading] = useState(false);
  const shownProject = useRef('');
  const reloads = useRef<LatestReloads | null>(null);

  const isShown = (pid: string) => shownProject.current === pid;

  const showMembers = useCallback((answer: ProjectMembers) => {
    setMembersLoading(false);
    if (!answer.ok) {
      setMembersError(describeMembersError(answer));
      setMembers(null);
    } else {
      setMembersError('');
      setMembers(answer.members);
    }
  }, []);

  const loadMembers = useCallback(
    async (pid: string) => {
      setMembersLoading(true);
      const answer = await getProjectMembers(pid);
      if (isShown(pid)) showMembers(answer);
    },
    [showMembers],
  );

  const showArtifacts = useCallback(
    (answer: ArtifactsAnswer) => {
      const { files: listed, report: checked } = answer;
      setFiles(listed);
      const count = listed.files.length;
      if (listed.ok && count > 0) advance({ action: 'files', detail: `观察到 ${count} 个真实产物` });
      setReport(checked);
      if (checked.ok && checked.checks.length > 0) advance({ action: 'report' });
      setUiQuality(answer.quality);
      showMembers(answer.members);
    },
    [advance, showMembers],
  );

  const refreshArtifacts = useCallback(
    (pid: string) => {
      clearError();
      if (!isShown(pid) || !reloads.current) return;
      setMembersLoading(true);
      reloads.current.reload();
    },
    [clearError],
  );

  /** Forgets everything and shows the given project (empty: none); the previous one's loads stop. */
  const reset = useCallback(
    (pid: string) => {
      shownProject.current = pid;
      reloads.current?.stop();
      reloads.current = pid ? createLatestReloads(() => loadArtifacts(pid), showArtifacts) : null;
      setFiles(null);
      setReport(null);
      setUiQuality(null);
      setMembers(null);
      setMembersError('');
      setMembersLoading(false);
    },
    [showArtifacts],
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

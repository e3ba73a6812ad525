import { useCallback, useRef, useState } from 'react';
import { describeMembersError, getProjectMembers, type ProjectMember } from '../../api/projectMembers';
import {
  getProjectReport,
  getProjectUiQuality,
  listProjectFiles,
  type ProjectFiles,
  type ProjectReport,
  type UiQualityReport,
} from '../../api/zaqProject';
import type { StepEvent } from './implementSteps';

/**
 * What the platform has produced for the project on the page: files, machine report, UI-quality
 * checks and the agent team. Answers for a project the page no longer shows are dropped.
 */
export function useProjectArtifacts(advance: (event: StepEvent) => void, clearError: () => void) {
  const [files, setFiles] = useState<ProjectFiles | null>(null);
  const [report, setReport] = useState<ProjectReport | null>(null);
  const [uiQuality, setUiQuality] = useState<UiQualityReport | null>(null);
  const [members, setMembers] = useState<ProjectMember[] | null>(null);
  const [membersError, setMembersError] = useState('');
  const [membersLoading, setMembersLoading] = useState(false);
  const shownProject = useRef('');

  const isShown = (pid: string) => shownProject.current === pid;

  const loadMembers = useCallback(async (pid: string) => {
    setMembersLoading(true);
    const answer = await getProjectMembers(pid);
    if (!isShown(pid)) return;
    setMembersLoading(false);
    if (!answer.ok) {
      setMembersError(describeMembersError(answer));
      setMembers(null);
    } else {
      setMembersError('');
      setMembers(answer.members);
    }
  }, []);

  const refreshArtifacts = useCallback(
    async (pid: string) => {
      clearError();
      const listed = await listProjectFiles(pid);
      if (!isShown(pid)) return;
      setFiles(listed);
      const count = listed.files.length;
      if (listed.ok && count > 0) advance({ action: 'files', detail: `观察到 ${count} 个真实产物` });
      const checked = await getProjectReport(pid);
      if (!isShown(pid)) return;
      setReport(checked);
      if (checked.ok && checked.checks.length > 0) advance({ action: 'report' });
      const quality = await getProjectUiQuality(pid);
      if (!isShown(pid)) return;
      setUiQuality(quality);
      void loadMembers(pid);
    },
    [advance, clearError, loadMembers],
  );

  /** Forgets everything and shows the given project (empty: none). */
  const reset = useCallback((pid: string) => {
    shownProject.current = pid;
    setFiles(null);
    setReport(null);
    setUiQuality(null);
    setMembers(null);
    setMembersError('');
    setMembersLoading(false);
  }, []);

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
